/*
 * Builds and shows the program's windows on request from the shell. The welcome screen is reached
 * through welcomeScreen() and is given the current status item and shortcut before it is shown,
 * while the preferences window and its panes are made at the first request and kept. The
 * change-shortcut window belongs to itself once shown and is tracked only by a guarded pointer.
 * Everything is built from one set of collaborators, whose status item is looked up through a
 * callback when it is needed.
 */
#include "Corvane/shell/app/ApplicationWindows.h"

#include "Corvane/pipeline/requests/PreferredRecognitionLanguages.h"
#include "Corvane/shell/preferences/ChangeShortcutViewController.h"
#include "Corvane/shell/preferences/CustomWordsViewController.h"
#include "Corvane/shell/preferences/GeneralPreferenceViewController.h"
#include "Corvane/shell/preferences/PreferencesWindow.h"
#include "Corvane/shell/preferences/ShortcutPreferenceViewController.h"
#include "Corvane/shell/tray/StatusItem.h"
#include "Corvane/shell/welcome/WelcomeScreen.h"
#include "platform/desktop/Desktop.h"
#include "platform/desktop/UserDefaults.h"

#include <QPointer>

namespace corvane::shell {
namespace {

class ApplicationWindows final : public ShellWindows {
public:
    explicit ApplicationWindows(ApplicationWindowsCollaborators collaborators)
        : collaborators_(std::move(collaborators)) {}

    // Nothing else owns a change-shortcut window that is still open. If the user closed it
    // earlier, the pointer is already null and the delete does nothing.
    ~ApplicationWindows() override {
        delete changeShortcutWindow_.data();
    }

    void showWelcomeIfFirstLaunch() override {
        attachWelcomeScreen();
        welcomeScreen().showWelcomeIfFirstLaunch();
    }

    void runWelcomeScreen() override {
        attachWelcomeScreen();
        welcomeScreen().runWelcomeScreen();
    }

    void showPreferences() override { preferencesWindow().showWindow(); }

    void changeShortcut() override {
        // Replaces a window left open by an earlier request, so at most one exists.
        delete changeShortcutWindow_.data();
        changeShortcutWindow_ = new ChangeShortcutViewController(collaborators_.hotkeys, collaborators_.recorderServices);
        // Closing the window deletes it, which also clears the QPointer, so the delete above never
        // meets a dangling address.
        changeShortcutWindow_->setAttribute(Qt::WA_DeleteOnClose);
        changeShortcutWindow_->show();
        changeShortcutWindow_->raise();
        changeShortcutWindow_->activateWindow();
    }

    void menuWillOpen() override { welcomeScreen().menuWillOpen(); }

    // Only a pane that exists shows a stale value: one made later reads it afresh.
    void loginItemDidChange() override {
        if (general_) general_->showLaunchAtLogin();
    }

private:
    // Runs before both ways of showing the welcome screen, so that it gets the tray icon as it is
    // at that moment, or null when there is none yet.
    void attachWelcomeScreen() const {
        welcomeScreen().setStatusItem(collaborators_.statusItem ? collaborators_.statusItem() : nullptr);
        welcomeScreen().setCaptureShortcut(collaborators_.hotkeys, collaborators_.recorderServices.describe);
    }

    PreferencesWindow& preferencesWindow() {
        // The panes receive the status item found at this first call; later calls reuse them and
        // don't look it up again.
        if (!preferences_) preferences_ = std::make_unique<PreferencesWindow>(makePanes());
        return *preferences_;
    }

    std::vector<std::unique_ptr<PreferencePane>> makePanes() {
        std::vector<std::unique_ptr<PreferencePane>> panes;
        auto general = std::make_unique<GeneralPreferenceViewController>(GeneralPreferenceViewController::Collaborators{
            .statusItem = collaborators_.statusItem ? collaborators_.statusItem() : nullptr,
            .loginItem = collaborators_.loginItem,
            .updater = collaborators_.updater,
            .keyDownMonitor = collaborators_.keyDownMonitor,
            .desktop = platform::desktop::Desktop::services(),
            .supportedLanguages = [] { return pipeline::supportedRecognitionLanguageIdentifiers(); },
        });
        // Taken before the move below, which leaves `general` null.
        general_ = general.get();
        panes.push_back(std::move(general));
        panes.push_back(std::make_unique<CustomWordsViewController>(*defaults_));
        panes.push_back(
            std::make_unique<ShortcutPreferenceViewController>(collaborators_.hotkeys, collaborators_.recorderServices));
        return panes;
    }

    ApplicationWindowsCollaborators collaborators_;
    // Declared before preferences_ and so destroyed after it, because the Custom Words pane is
    // built on this object.
    std::shared_ptr<platform::desktop::UserDefaults> defaults_ = platform::desktop::UserDefaults::standard();
    std::unique_ptr<PreferencesWindow> preferences_;
    // Null until the preferences window is first made; the pane itself is owned through the list
    // handed to that window.
    QPointer<GeneralPreferenceViewController> general_;
    QPointer<ChangeShortcutViewController> changeShortcutWindow_;
};

}  // namespace

std::unique_ptr<ShellWindows> makeApplicationWindows(ApplicationWindowsCollaborators collaborators) {
    return std::make_unique<ApplicationWindows>(std::move(collaborators));
}

}  // namespace corvane::shell
