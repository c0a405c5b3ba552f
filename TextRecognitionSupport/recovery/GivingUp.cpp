/*
 * Turns the error that ended a run into the exception its caller sees.
 */
#include "TextRecognitionSupport/recovery/GivingUp.h"

#include "TextRecognitionSupport/recovery/ErrorClassification.h"
#include "TextRecognitionSupport/recovery/RecognitionFailure.h"
#include "TextRecognitionSupport/recovery/RecognitionTrace.h"

namespace corvane::TextRecognitionRecovery {

void giveUp(const platform::ErrorPtr& error, const RecognitionTrace& trace) {
    // The pointer must not be null, as it is dereferenced here without a check.
    if (isCancellation(*error)) error->raise();
    throw RecognitionFailure(error, trace.makeDiagnostics(error.get()));
}

}  // namespace corvane::TextRecognitionRecovery
