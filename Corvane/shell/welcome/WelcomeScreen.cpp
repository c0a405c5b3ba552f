/*
 * Runs the welcome window and the first launch's popover. The window's controller gets a callback
 * that shows the popover at the tray icon, and that callback does nothing while there is no
 * popover or no icon source. Shortcut text reaches both through showCaptureShortcut(), which runs
 * when the hotkeys are set, when the capture shortcut changes and when either view is made, so the
 * hotkeys may be set before or after the views exist.
 */
#include "Corvane/shell/welcome/WelcomeScreen.h"

#include "Corvane/pipeline/settings/SettingsKeys.h"
#include "Corvane/pipeline/settings/ShortcutNames.h"
#include "Corvane/shell/tray/MenubarNotificationController.h"
#include "Corvane/shell/tray/MenubarPopover.h"
#include "Corvane/shell/tray/StatusItem.h"
#include "Corvane/shell/welcome/WelcomeWindowController.h"
#include "platform/hotkeys/HotkeyCenter.h"
#include "platform/hotkeys/ShortcutText.h"

#include <QCoreApplication>
#include <QMenu>  // StatusItem keeps a QPointer<QMenu>, which needs the whole class
#include <QWidget>

namespace corvane::shell {
namespace {

WelcomeScreen* sharedScreen = nullptr;

// Widgets must go while the application still exists, not with the program's statics.
void releaseSharedScreen() {
    delete sharedScreen;
    sharedScreen = nullptr;
}

}  // namespace

WelcomeScreen::WelcomeScreen() = default;

WelcomeScreen::~WelcomeScreen() = default;

void WelcomeScreen::setStatusItem(const StatusItem* item) {
    // The QPointer turns null when the item is destroyed, so the lambda then answers "none"
    // instead of reading a dead object.
    statusItemGeometry_ = [item = QPointer<const StatusItem>(item)]() -> std::optional<QRect> {
        if (!item) return std::nullopt;
        return item->iconGeometry();
    };
}

void WelcomeScreen::setCaptureShortcut(platform::hotkeys::HotkeyCenter& hotkeys,
                                       std::function<QString(const platform::hotkeys::Shortcut&)> describe) {
    hotkeys_ = &hotkeys;
    // The fallback keeps describe_ callable whenever hotkeys_ is set, which showCaptureShortcut()
    // relies on.
    describe_ = describe ? std::move(describe) : [](const platform::hotkeys::Shortcut& shortcut) {
        return QString::fromStdString(platform::hotkeys::displayText(shortcut));
    };
    observation_ = hotkeys.observeShortcuts([this](platform::hotkeys::ShortcutName name) {
        if (name == pipeline::ShortcutNames::keyboardShortcut) showCaptureShortcut();
    });
    showCaptureShortcut();
}

WelcomeWindowController& WelcomeScreen::welcomeWindowController() {
    if (!welcomeWindowController_) {
        welcomeWindowController_ = std::make_unique<WelcomeWindowController>([this] { showPopoverUnderStatusItem(); });
        // Comes after the assignment, because showCaptureShortcut() reaches the new window through
        // the member.
        showCaptureShortcut();
    }
    return *welcomeWindowController_;
}

void WelcomeScreen::showWelcomeIfFirstLaunch() {
    const auto& firstLaunch = pipeline::SettingsKeys::isFirstTimeLaunch();
    if (!firstLaunch.value()) return;
    replaceWelcomeWindowController();
    welcomeWindowController().showWindow(true);
    menubarPopover_ = std::make_unique<MenubarPopover>(new MenubarNotificationController);
    // The call made with the window came before the popover existed, so the popover still needs
    // its text.
    showCaptureShortcut();
    firstLaunch.set(false);
}

void WelcomeScreen::runWelcomeScreen() {
    replaceWelcomeWindowController();
    welcomeWindowController().showWindow(false);
}

void WelcomeScreen::menuWillOpen() {
    if (menubarPopover_ && menubarPopover_->isShown()) menubarPopover_->close();
}

// There is one welcome window at a time: the previous one leaves the screen with its
// controller. It goes later, as the menu or button that asked for the new one may be inside
// the old one's event handling.
void WelcomeScreen::replaceWelcomeWindowController() {
    if (welcomeWindowController_) {
        // Deletion waits for the event loop, so without hiding it first the old window would stay
        // up beside the new one.
        welcomeWindowController_->welcomeWindow()->hide();
        // release() empties the member, which makes the call below build a new controller.
        welcomeWindowController_.release()->deleteLater();
    }
    welcomeWindowController();
}

void WelcomeScreen::showPopoverUnderStatusItem() {
    if (!menubarPopover_ || !statusItemGeometry_) return;
    const auto icon = statusItemGeometry_();
    // No rectangle means no popover, whereas an empty rectangle passes and puts the popover in a
    // screen corner.
    if (!icon) return;
    menubarPopover_->showRelativeTo(*icon);
}

void WelcomeScreen::showCaptureShortcut() {
    if (hotkeys_ == nullptr) return;
    // Stays empty when the user has removed the shortcut, and the popover then says that none is
    // set.
    std::optional<QString> keys;
    if (const auto shortcut = hotkeys_->shortcut(pipeline::ShortcutNames::keyboardShortcut)) {
        keys = describe_(*shortcut);
    }
    if (welcomeWindowController_) welcomeWindowController_->showCaptureShortcut(keys);
    if (!menubarPopover_) return;
    if (auto* content = qobject_cast<MenubarNotificationController*>(menubarPopover_->contentViewController())) {
        content->showCaptureShortcut(keys);
    }
}

WelcomeScreen& welcomeScreen() {
    if (sharedScreen == nullptr) {
        sharedScreen = new WelcomeScreen;
        // The routine runs while the application object is being destroyed, and is registered once
        // for each screen made.
        qAddPostRoutine(releaseSharedScreen);
    }
    return *sharedScreen;
}

}  // namespace corvane::shell
