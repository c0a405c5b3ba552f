#pragma once

#include "Corvane/screencapture/CommandLine.h"
#include "Corvane/screencapture/ExitStatus.h"

namespace corvane::screencapture {

// Carries out one request in a running QApplication: grabs the screens, lets the user select
// (-i) or takes the requested rectangle, starts the capture sound unless -x (it plays on in
// a process of its own), writes the file and then names it on stdout, one line, so that the
// caller can read it without waiting for the exit. Failures go to stderr; a cancelled
// selection is silent.
ExitStatus runCapture(const CaptureRequest& request);

}  // namespace corvane::screencapture
