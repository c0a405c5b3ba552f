#pragma once

#include "Corvane/shell/preferences/PreferencePane.h"
#include "platform/desktop/Desktop.h"
#include "platform/foundation/TimerHandle.h"

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace platform::desktop {
class LoginItem;
class SoftwareUpdater;
}  // namespace platform::desktop

namespace platform::hotkeys {
class KeyDownMonitor;
}

namespace corvane::shell {

class StatusItem;

namespace Ui {
class GeneralPreferenceViewController;
}

// The General pane: recognition language and its automatic detection, speech rate, start at
// login, the tray icon, update checks, clearing the additive clipboard on paste, the version
// and the feedback address. Clearing on paste needs the desktop to let the program watch keys:
// while the pane is on screen it looks once a second whether it may, keeps the feature off
// while it may not, and turns it on once a permission the user went to give arrives. The
// settings go through the program's typed settings on the standard store. Main thread.
class GeneralPreferenceViewController final : public PreferencePane {
    Q_OBJECT
public:
    struct Collaborators {
        // May be null (no tray): the tray check box then stays off and does nothing.
        StatusItem* statusItem = nullptr;
        platform::desktop::LoginItem& loginItem;
        platform::desktop::SoftwareUpdater& updater;
        std::shared_ptr<platform::hotkeys::KeyDownMonitor> keyDownMonitor;
        platform::desktop::DesktopServices desktop;
        // The identifiers of the languages the recognizer reads, in its order.
        std::function<std::vector<std::string>()> supportedLanguages;
    };

    // The collaborators must outlive the pane.
    explicit GeneralPreferenceViewController(Collaborators collaborators, QWidget* parent = nullptr);
    ~GeneralPreferenceViewController() override;

    QString preferencePaneIdentifier() const override { return QStringLiteral("General"); }
    QString preferencePaneTitle() const override { return QStringLiteral("General"); }
    QIcon toolbarItemIcon() const override;

    // The Accessibility poll, run every second while the pane is on screen.
    void fireTimer();
    // Shows whether the program starts at login, as the login item says now (it may have been
    // changed elsewhere, from the tray menu).
    void showLaunchAtLogin();

public slots:
    void launchAtLoginToggle();
    void changeSpeedRate();
    void toggleMenubarVisability();
    void sendFeedbackButton();
    void clearClipboardHistory();
    void checkForUpdates();
    void automaticklyCheckForUpdates();
    void recognitionLanguageDidChange();
    void automaticallyDetectLanguageDidChange();

protected:
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    void viewDidLoad();
    void alignCaptionColumn();
    void showAutomaticUpdateChecks();
    void fillLanguageList();
    void selectStoredLanguage();
    void showSpeedRate();
    void viewWillAppear();
    void viewDidAppear();
    void viewWillDisappear();
    void runAccessibilityAlert();
    void connectActions();

    std::unique_ptr<Ui::GeneralPreferenceViewController> ui_;
    Collaborators collaborators_;
    StatusItem* menubar_ = nullptr;
    platform::TimerHandle timer_;
    bool attemptToTurnOn_ = false;
    std::vector<std::string> availableRecognitionLanguages_;
    // The least width of the captions' column, as the form draws it.
    int captionColumnWidth_ = 0;
};

// The name the language list shows for a recognition language identifier: the language's
// name ("de-DE" reads "German"), with the script for the Chinese and Cantonese identifiers
// that name one ("zh-Hans"); the identifier itself when the language is unknown.
QString recognitionLanguageName(const std::string& identifier);

}  // namespace corvane::shell
