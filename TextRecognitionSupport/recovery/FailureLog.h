#pragma once

#include "TextRecognitionSupport/recovery/RecognitionDiagnostics.h"
#include "platform/foundation/Error.h"

#include <string>

namespace corvane::TextRecognitionRecovery {

// Writes the one error-level line that reports a failed recognition: its support code,
// incident and whole report, all public (the report holds nothing private).
void logFailure(const RecognitionDiagnostics& diagnostics);

// Logs the failure of `error` (its own diagnostics for a RecognitionFailure, else a fresh
// record) and returns its support code.
std::string reportFailure(const platform::Error& error);

}  // namespace corvane::TextRecognitionRecovery
