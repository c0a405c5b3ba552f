#pragma once

#include <QPointer>
#include <QRect>
#include <QString>

#include <functional>
#include <memory>
#include <optional>

namespace platform::hotkeys {
class HotkeyCenter;
struct Shortcut;
}  // namespace platform::hotkeys

namespace corvane::shell {

class MenubarPopover;
class StatusItem;
class WelcomeWindowController;

// The welcome window and the popover that follows it. On the first launch the window opens
// and, once the user closes it, a popover under the tray icon shows where the program lives.
// The window can be opened again from the menu; closing it then brings the popover back only
// in the run that made the popover (the first launch). Main thread.
class WelcomeScreen {
public:
    // Where the tray icon is: none when there is no status item; an empty rectangle when the
    // tray does not say.
    using StatusItemGeometry = std::function<std::optional<QRect>()>;

    WelcomeScreen();
    ~WelcomeScreen();
    WelcomeScreen(const WelcomeScreen&) = delete;
    WelcomeScreen& operator=(const WelcomeScreen&) = delete;

    // Where the capture shortcut the window and popover name comes from: the component
    // `hotkeys` (which must outlive every later use of the welcome screen), and how the desktop
    // writes a combination. They follow its changes while they are on screen. Without it they
    // name the default.
    void setCaptureShortcut(platform::hotkeys::HotkeyCenter& hotkeys,
                            std::function<QString(const platform::hotkeys::Shortcut&)> describe);

    // The popover points at `item` for as long as it exists.
    void setStatusItem(const StatusItem* item);
    void setStatusItemGeometry(StatusItemGeometry geometry) { statusItemGeometry_ = std::move(geometry); }

    // At start-up: on the first launch, the welcome window in front and the popover made;
    // the launch stops counting as the first at once, whether or not the window is closed.
    void showWelcomeIfFirstLaunch();
    // From the menu: the welcome window again, without taking the focus or making a popover.
    void runWelcomeScreen();
    // The tray menu is opening: a popover on screen gives way to it.
    void menuWillOpen();

    // The controller of the window last shown (one never shown before the first showing).
    WelcomeWindowController& welcomeWindowController();
    MenubarPopover* menubarPopover() const { return menubarPopover_.get(); }

private:
    void replaceWelcomeWindowController();
    void showPopoverUnderStatusItem();
    void showCaptureShortcut();

    std::unique_ptr<WelcomeWindowController> welcomeWindowController_;
    std::unique_ptr<MenubarPopover> menubarPopover_;
    StatusItemGeometry statusItemGeometry_;
    platform::hotkeys::HotkeyCenter* hotkeys_ = nullptr;
    std::function<QString(const platform::hotkeys::Shortcut&)> describe_;
    std::shared_ptr<const void> observation_;
};

// The program's welcome screen, made on first use; it goes before the application does.
WelcomeScreen& welcomeScreen();

}  // namespace corvane::shell
