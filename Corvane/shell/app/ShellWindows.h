#pragma once

#include <memory>

namespace corvane::shell {

// The shell's windows that the menu and the first launch open: the welcome window and the
// preferences window. Main thread.
class ShellWindows {
public:
    virtual ~ShellWindows() = default;

    // The welcome window, only on the program's first launch.
    virtual void showWelcomeIfFirstLaunch() = 0;
    // The welcome window again, from the menu.
    virtual void runWelcomeScreen() = 0;
    // The preferences window (made on first use and kept), in front.
    virtual void showPreferences() = 0;
    // The window that changes the capture shortcut.
    virtual void changeShortcut() = 0;
    // The tray menu is about to open: whatever points at the tray icon gives way.
    virtual void menuWillOpen() {}
    // Starting at login was changed from the menu: whatever shows it catches up.
    virtual void loginItemDidChange() {}
};

}  // namespace corvane::shell
