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
};

// Until the windows exist: each request is logged and nothing opens.
std::unique_ptr<ShellWindows> makeUnbuiltShellWindows();

}  // namespace corvane::shell
