#pragma once

#include "platform/foundation/Error.h"

namespace corvane::pipeline::TextRecognition {

// Tells the user that a reading failed ("Text Recognition Failed"), with the support code
// and a way to copy the diagnostics; silent for a cancellation. Main thread; returns once
// the alert has been answered.
void presentRecognitionFailure(const platform::Error& error);

}  // namespace corvane::pipeline::TextRecognition
