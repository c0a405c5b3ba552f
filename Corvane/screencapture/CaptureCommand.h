#pragma once

#include "Corvane/screencapture/CommandLine.h"
#include "Corvane/screencapture/ExitStatus.h"

namespace corvane::screencapture {

// Carries out one request in a running QApplication: grabs the screens, lets the user select
// (-i) or takes the requested rectangle, writes the file, names it on stdout (one line, so
// that the caller can read it without waiting for the exit) and starts the capture sound
// unless -x (it plays on in a process of its own). Failures go to stderr, without a sound; a
// cancelled selection is silent.
ExitStatus runCapture(const CaptureRequest& request);

}  // namespace corvane::screencapture
