/*
 * Picks the keyboard back end for the global shortcuts and for the paste monitor. Each factory
 * tries X11 first and falls back to a class that does nothing, so the hotkey center and the
 * monitor's users get an object in either case.
 */
#include "Corvane/shell/shortcuts/GlobalHotkeysSetup.h"

#include "Corvane/shell/shortcuts/UserDefaultsShortcutStore.h"
#include "platform/hotkeys/ShortcutText.h"
#include "platform/x11/X11KeyGrabber.h"
#include "platform/x11/X11KeyMonitor.h"

namespace corvane::shell {
namespace {

// A grab reports failure, so no caller takes the key for held; ungrab reports no error, since
// nothing was grabbed.
class NoKeyGrabber final : public platform::hotkeys::KeyGrabber {
public:
    std::optional<platform::hotkeys::GrabError> grab(const platform::hotkeys::Shortcut&) override {
        return platform::hotkeys::GrabError::failed;
    }
    std::optional<platform::hotkeys::GrabError> ungrab(const platform::hotkeys::Shortcut&) override {
        return std::nullopt;
    }
    void setKeyHandler(KeyHandler) override {}
};

// Handlers are dropped and never run.
class NoKeyDownMonitor final : public platform::hotkeys::KeyDownMonitor {
public:
    bool isTrusted() const override { return false; }
    void addKeyDownMonitor(Handler) override {}
};

}  // namespace

ProgramHotkeys makeGlobalHotkeys() {
    ProgramHotkeys hotkeys;
    hotkeys.recorderServices.describe = [](const platform::hotkeys::Shortcut& shortcut) {
        return QString::fromStdString(platform::hotkeys::displayText(shortcut));
    };
    std::shared_ptr<platform::hotkeys::KeyGrabber> grabber;
    if (auto x11 = platform::x11::X11KeyGrabber::make()) {
        // The lambda holds its own share of the grabber, which keeps it alive for the recorders.
        // It must be made before the move below empties x11.
        hotkeys.recorderServices.baseKeysym = [x11](std::uint32_t scanCode) { return x11->baseKeysym(scanCode); };
        grabber = std::move(x11);
    } else {
        grabber = std::make_shared<NoKeyGrabber>();
    }
    hotkeys.center = std::make_unique<platform::hotkeys::HotkeyCenter>(std::make_shared<UserDefaultsShortcutStore>(),
                                                                       std::move(grabber));
    return hotkeys;
}

std::shared_ptr<platform::hotkeys::KeyDownMonitor> makeKeyDownMonitor() {
    std::shared_ptr<platform::hotkeys::KeyDownMonitor> monitor = platform::x11::X11KeyMonitor::make();
    if (!monitor) monitor = std::make_shared<NoKeyDownMonitor>();
    return monitor;
}

}  // namespace corvane::shell
