#pragma once

#include <memory>

namespace platform::desktop {
class ScreenReaderStatus;
}

namespace corvane::pipeline {

// Whether a screen reader runs now, for results that give its users a sound in place of a
// spoken message. Asks the process's status, the accessibility bus's screen-reader flag
// unless one was set. Main thread.
bool isVoiceOverRunning();

// Replaces the process's status (tests install a fixed one); none: the accessibility bus's
// again. Main thread.
void setVoiceOverStatus(std::shared_ptr<const platform::desktop::ScreenReaderStatus> status);

}  // namespace corvane::pipeline
