#pragma once

#include "platform/desktop/ShortcutRecorder.h"
#include "platform/hotkeys/HotkeyCenter.h"
#include "platform/hotkeys/KeyDownMonitor.h"

#include <memory>

namespace corvane::shell {

// The program's global-hotkey component: combinations kept in the settings, keys grabbed on
// the X display Qt runs on. Without X11 (another Qt platform) every grab is refused as
// failed, so the Shortcuts pane shows why nothing acts. Made once by start-up, after the
// QApplication and before MainLogic::registerShortcuts.
struct ProgramHotkeys {
    std::unique_ptr<platform::hotkeys::HotkeyCenter> center;
    // What the shortcut recorders need: the desktop's notation, and the key a scan code gives
    // in the current layout. Who outside the program holds a combination is known only when
    // a grab is refused, so `takenBy` stays empty and the recorders' notes say it.
    platform::desktop::ShortcutRecorder::Services recorderServices;
};
ProgramHotkeys makeGlobalHotkeys();

// The key-down monitor the paste clearing watches: XInput2 on the X display; without X11 one
// that is never trusted. Made once by start-up.
std::shared_ptr<platform::hotkeys::KeyDownMonitor> makeKeyDownMonitor();

}  // namespace corvane::shell
