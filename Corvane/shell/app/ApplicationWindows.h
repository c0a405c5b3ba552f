#pragma once

#include "Corvane/shell/app/ShellWindows.h"
#include "platform/desktop/ShortcutRecorder.h"

#include <functional>
#include <memory>

namespace platform::desktop {
class LoginItem;
class SoftwareUpdater;
}  // namespace platform::desktop

namespace platform::hotkeys {
class HotkeyCenter;
class KeyDownMonitor;
}  // namespace platform::hotkeys

namespace corvane::shell {

class StatusItem;

// What the running program's windows are made with. Everything referred to must outlive them.
struct ApplicationWindowsCollaborators {
    platform::hotkeys::HotkeyCenter& hotkeys;
    platform::desktop::ShortcutRecorder::Services recorderServices;
    std::shared_ptr<platform::hotkeys::KeyDownMonitor> keyDownMonitor;
    platform::desktop::LoginItem& loginItem;
    platform::desktop::SoftwareUpdater& updater;
    // The tray icon, once the shell has made it; none before, or without a shell.
    std::function<StatusItem*()> statusItem;
};

// The welcome window and its popover, the preferences window with the General, Custom Words
// and Shortcuts panes (made on first use and kept), and the change-shortcut window (a new one
// at each request, the previous one closed).
std::unique_ptr<ShellWindows> makeApplicationWindows(ApplicationWindowsCollaborators collaborators);

}  // namespace corvane::shell
