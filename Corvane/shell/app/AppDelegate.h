#pragma once

#include "Corvane/pipeline/capture/ScreenCapturer.h"
#include "Corvane/pipeline/import/ImportHandedFile.h"
#include "Corvane/shell/app/ShellWindows.h"
#include "Corvane/shell/instance/SingleInstanceChannel.h"
#include "Corvane/shell/tray/MainMenu.h"
#include "Corvane/shell/tray/StatusItem.h"
#include "TextRecognitionSupport/cache/LaunchPreparation.h"
#include "platform/desktop/HUDWindowController.h"
#include "platform/foundation/TimerHandle.h"

// moc cannot read the standard library's concepts, which the comparison of Shortcut brings.
#ifndef Q_MOC_RUN
#include "platform/desktop/KeyEventShortcut.h"
#endif

#include <QIcon>
#include <QObject>

#include <filesystem>
#include <functional>
#include <memory>

namespace platform::desktop {
class LoginItem;
}

namespace platform::hotkeys {
class GlobalHotkeys;
class KeyDownMonitor;
}  // namespace platform::hotkeys

namespace corvane::shell {

// The program's shell: the status item and its menu, the two stages of start-up, the capture
// entries of the status item and the menu, and the progress HUD of a long reading. One
// exists, made by main() once the desktop services are in place. Main thread.
class AppDelegate final : public QObject {
    Q_OBJECT
public:
    struct Collaborators {
        platform::hotkeys::GlobalHotkeys* hotkeys = nullptr;
        std::shared_ptr<platform::hotkeys::KeyDownMonitor> keyDownMonitor;
        std::unique_ptr<ShellWindows> windows;
        platform::desktop::LoginItem* loginItem = nullptr;
        QIcon icon;
        std::filesystem::path screenshotTool = pipeline::ScreenCapturer::defaultLaunchPath();
        // Which key a key event came from, for the menu items' keys while the menu is open.
        platform::desktop::BaseKeysym baseKeysym = {};
    };

    // Makes the status item, its button disabled and shown unless the user hid it, and binds
    // the capture item to the capture shortcut. `collaborators.hotkeys` and
    // `collaborators.loginItem` must outlive the delegate.
    explicit AppDelegate(Collaborators collaborators, QObject* parent = nullptr);
    ~AppDelegate() override;

    // The first stage: waits for the launch preparation and acts on what it found.
    void applicationDidFinishLaunching();
    void handleLaunchPreparation(const ApplicationRestart::LaunchPreparation& preparation);
    // The second stage, once the preparation let the program go on.
    void completeStartup();
    // Runs after completeStartup (the single-instance channel of a relaunched instance).
    void setOnStartupCompleted(std::function<void()> completed) { onStartupCompleted_ = std::move(completed); }

    // Another launch of the program asked this one to show itself: the status item comes back.
    void applicationShouldHandleReopen();
    // A file handed to the program ("Open With", the command line). Before start-up has
    // finished it is refused as busy.
    pipeline::HandedFileImport openHandedFile(const std::filesystem::path& file);
    // A later launch's request, handed over by the single-instance channel; the answer tells
    // that launch what became of it.
    LaunchAnswer handleLaunchRequest(const LaunchRequest& request);
    // What the same request would be answered if its file is missing or no file an import
    // reads, asked before the launch becomes the instance (no application object yet):
    // taken when it would be read.
    static LaunchAnswer checkLaunchRequest(const LaunchRequest& request);

    void statusBarButtonClicked(StatusItem::Click click);
    void captureText();
    void captureTextAction() { captureText(); }
    void captureBarcode();
    void changeShortcutAction();
    void stopSpeakingAction();
    void clearHistoryAction();
    void runWelcomeScreen();
    void showPreferences();
    // Starting at login turned the other way; the item and the General pane show the outcome.
    void launchAtLoginAction();

    void menuWillOpen();
    void menuDidClose();

    void updateRecognitionAvailability();
    void showRecognitionProgressHUD(bool preparing);

    bool isReadyForRecognition() const { return isReadyForRecognition_; }
    StatusItem& statusItem() { return *statusItem_; }
    const MainMenu& mainMenu() const { return menu_; }
    platform::desktop::HUDWindowController* recognitionProgressHUD() const { return recognitionProgressHUD_.get(); }
    // Whether the plain progress HUD is still waiting for its 5-second switch to "Preparing".
    bool hasPendingProgressEscalation() const { return recognitionPreparingEscalation_.isActive(); }

private:
    void connectMenuActions();
    void reportMissingTray() const;
    void setCaptureMenuShortcutsEnabled(bool enabled);
    void escalateProgressHUD();

    Collaborators collaborators_;
    bool isReadyForRecognition_ = false;
    std::unique_ptr<platform::desktop::HUDWindowController> recognitionProgressHUD_;
    platform::TimerHandle recognitionPreparingEscalation_;
    MainMenu menu_;
    std::unique_ptr<StatusItem> statusItem_;
    std::function<void()> onStartupCompleted_;
};

}  // namespace corvane::shell
