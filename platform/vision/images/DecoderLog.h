#pragma once

#include "platform/foundation/Log.h"

namespace platform::vision {

// The log channel of image decoding. What the decoding libraries say about damaged data
// goes there: the caller gets an error, and the program's standard error stays clean.
const Logger& decoderLog();

// Sends Leptonica's error messages to the decoders' log (its warnings are dropped). The
// handler is the process's, set once however many threads ask.
void routeLeptonicaMessagesToLog();

}  // namespace platform::vision
