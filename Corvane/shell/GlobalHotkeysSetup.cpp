/*
 * Builds the hotkey centre and the key-down monitor on X11, and falls back to inert versions when
 * the X11 factory returns null. Callers get an object either way; they notice the difference
 * through a failed grab or a monitor that is not trusted.
 */
#include "Corvane/shell/GlobalHotkeysSetup.h"

#include "Corvane/shell/UserDefaultsShortcutStore.h"
#include "platform/x11/X11KeyGrabber.h"
#include "platform/x11/X11KeyMonitor.h"

namespace corvane::shell {
namespace {

class NoKeyGrabber final : public platform::hotkeys::KeyGrabber {
public:
    std::optional<platform::hotkeys::GrabError> grab(const platform::hotkeys::Shortcut&) override {
        return platform::hotkeys::GrabError::failed;
    }
    // No grab ever succeeded here, so there is nothing to release and no error to report.
    std::optional<platform::hotkeys::GrabError> ungrab(const platform::hotkeys::Shortcut&) override {
        return std::nullopt;
    }
    void setKeyHandler(KeyHandler) override {}
};

class NoKeyDownMonitor final : public platform::hotkeys::KeyDownMonitor {
public:
    // AppDelegate reads this at start-up: on false it installs no paste monitor and turns the
    // clearing setting off.
    bool isTrusted() const override { return false; }
    void addKeyDownMonitor(Handler) override {}
};

}  // namespace

std::unique_ptr<platform::hotkeys::HotkeyCenter> makeGlobalHotkeys() {
    std::shared_ptr<platform::hotkeys::KeyGrabber> grabber = platform::x11::X11KeyGrabber::make();
    if (!grabber) grabber = std::make_shared<NoKeyGrabber>();
    return std::make_unique<platform::hotkeys::HotkeyCenter>(std::make_shared<UserDefaultsShortcutStore>(),
                                                             std::move(grabber));
}

std::shared_ptr<platform::hotkeys::KeyDownMonitor> makeKeyDownMonitor() {
    std::shared_ptr<platform::hotkeys::KeyDownMonitor> monitor = platform::x11::X11KeyMonitor::make();
    if (!monitor) monitor = std::make_shared<NoKeyDownMonitor>();
    return monitor;
}

}  // namespace corvane::shell
