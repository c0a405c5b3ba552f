/*
 * Writes a failed recognition to the log and hands its support code back. reportFailure builds the
 * record once, so the logged line and the returned code come from the same one.
 */
#include "TextRecognitionSupport/recovery/FailureLog.h"

#include "TextRecognitionSupport/recovery/ErrorClassification.h"

namespace corvane::TextRecognitionRecovery {

void logFailure(const RecognitionDiagnostics& diagnostics) {
    logger().error({"OCR failed: supportCode=", diagnostics.supportCode(), ", incident=", diagnostics.incidentID,
                    ", report=", diagnostics.report()});
}

std::string reportFailure(const platform::Error& error) {
    const RecognitionDiagnostics diagnostics = diagnosticsForError(error);
    logFailure(diagnostics);
    return diagnostics.supportCode();
}

}  // namespace corvane::TextRecognitionRecovery
