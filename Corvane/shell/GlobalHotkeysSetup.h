#pragma once

#include "platform/hotkeys/HotkeyCenter.h"
#include "platform/hotkeys/KeyDownMonitor.h"

#include <memory>

namespace corvane::shell {

// The program's global-hotkey component: combinations kept in the settings, keys grabbed on
// the X display Qt runs on. Without X11 (another Qt platform) every grab is refused as
// failed, so the Shortcuts pane shows why nothing acts. Made once by start-up, after the
// QApplication and before MainLogic::registerShortcuts.
std::unique_ptr<platform::hotkeys::HotkeyCenter> makeGlobalHotkeys();

// The key-down monitor the paste clearing watches: XInput2 on the X display; without X11 one
// that is never trusted. Made once by start-up.
std::shared_ptr<platform::hotkeys::KeyDownMonitor> makeKeyDownMonitor();

}  // namespace corvane::shell
