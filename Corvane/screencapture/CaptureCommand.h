#pragma once

#include "Corvane/screencapture/CommandLine.h"
#include "Corvane/screencapture/ExitStatus.h"

namespace corvane::screencapture {

// Carries out one request in a running QApplication: grabs the screens, lets the user select
// (-i) or takes the requested rectangle, starts the capture sound unless -x (it plays on in
// a process of its own), and writes the file. Failures go to stderr; a cancelled selection
// is silent.
ExitStatus runCapture(const CaptureRequest& request);

}  // namespace corvane::screencapture
