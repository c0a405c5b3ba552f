#pragma once

#include "TextRecognitionSupport/recovery/RecognitionDiagnostics.h"
#include "TextRecognitionSupport/recovery/RecognitionTrace.h"

namespace corvane::TextRecognitionRecovery {

// The attempt that the request details of the running attempt belong to, or null when the
// trace has none yet (the details are then simply not recorded).
inline RecognitionDiagnostics::Attempt* lastAttempt(RecognitionTrace& trace) {
    return trace.attempts.empty() ? nullptr : &trace.attempts.back();
}

}  // namespace corvane::TextRecognitionRecovery
