#pragma once

#include "platform/foundation/Error.h"

namespace corvane {
class RecognitionTrace;
}

namespace corvane::TextRecognitionRecovery {

// Ends a recognition run with `error`: a cancellation is thrown as it is; anything else
// as a RecognitionFailure carrying the run's diagnostics for that error.
[[noreturn]] void giveUp(const platform::ErrorPtr& error, const RecognitionTrace& trace);

}  // namespace corvane::TextRecognitionRecovery
