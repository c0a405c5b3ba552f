#pragma once

#include "platform/foundation/Error.h"

namespace corvane::pipeline::TextRecognition {

// The end of a user reading that failed. A cancelled one ends quietly. Any other failure is
// recorded as the latest diagnostics and logged; then, unless the failure alert is already up
// or a relaunch is under way, the alert "Text Recognition Failed" tells the user, with the
// support code, a relaunch for a compute failure (clearing the recognition cache first when
// the diagnostics suggest it) and a "Copy Diagnostics" button that copies without closing.
// Declining shows the "Failed" HUD. Returns when the alert has been answered. Main thread.
void presentRecognitionFailure(const platform::Error& error);

}  // namespace corvane::pipeline::TextRecognition
