#pragma once

#include <functional>
#include <optional>

namespace platform::hotkeys {
class GlobalHotkeys;
}

namespace corvane::pipeline::TextRecognition {

// What a relaunch switches off while it runs and back on when it fails: the global
// shortcuts and the status item's button. The shell registers them at start-up; the
// pipeline cannot see it otherwise. Each part may be missing, and is then left alone.
struct RelaunchControls {
    platform::hotkeys::GlobalHotkeys* hotkeys = nullptr;
    // Whether the status item's button is enabled; none when there is no status item or no
    // button.
    std::function<std::optional<bool>()> statusButtonEnabled;
    std::function<void(bool)> setStatusButtonEnabled;
};

// Registers the controls (an empty value forgets them). Main thread.
void setRelaunchControls(RelaunchControls controls);
const RelaunchControls& relaunchControls();

}  // namespace corvane::pipeline::TextRecognition
