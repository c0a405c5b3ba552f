/*
 * Runs the tray program from launch to quit: it owns the status item, the menu and the progress
 * HUD, and routes clicks, menu items and handed files to the capture and import code. Control
 * starts in applicationDidFinishLaunching, waits for the launch preparation and reaches
 * completeStartup only if that does not end the program. isReadyForRecognition_ is the gate they
 * share: until it is set, clicks and captures are ignored and files are refused as busy. After
 * that, CaptureActivity's change callback keeps the capture items and the HUD in step with the
 * work going on.
 */
#include "Corvane/shell/app/AppDelegate.h"

#include "Corvane/helpers/ApplicationFolderManager.h"
#include "Corvane/pipeline/delivery/Clipboard.h"
#include "Corvane/pipeline/feedback/ShowHUD.h"
#include "Corvane/pipeline/feedback/VoiceOverAnnouncer.h"
#include "Corvane/pipeline/import/ImportHandedFile.h"
#include "Corvane/pipeline/recognition/ReadBarcodes.h"
#include "Corvane/pipeline/recovery/CacheClearFailure.h"
#include "Corvane/pipeline/recovery/CacheUpkeep.h"
#include "Corvane/pipeline/recovery/RelaunchControls.h"
#include "Corvane/pipeline/recovery/WarmUp.h"
#include "Corvane/pipeline/recovery/WarmUpState.h"
#include "Corvane/pipeline/settings/SettingsKeys.h"
#include "Corvane/pipeline/settings/ShortcutNames.h"
#include "Corvane/shell/shortcuts/ClearAdditiveClipboardOnPaste.h"
#include "Corvane/shell/shortcuts/MainLogic.h"
#include "Corvane/shell/tray/KeyEquivalent.h"
#include "Corvane/shell/tray/RecognitionProgressHUD.h"
#include "TextRecognitionSupport/CaptureActivity.h"
#include "TextRecognitionSupport/cache/ApplicationRestart.h"
#include "platform/desktop/Alert.h"
#include "platform/desktop/Desktop.h"
#include "platform/desktop/LoginItem.h"
#include "platform/desktop/Pasteboard.h"
#include "platform/desktop/SpeechSynthesizer.h"
#include "platform/foundation/ApplicationTermination.h"
#include "platform/foundation/Log.h"
#include "platform/foundation/MainExecutor.h"
#include "platform/hotkeys/GlobalHotkeys.h"
#include "platform/hotkeys/KeyDownMonitor.h"

#include <QPointer>

#include <array>
#include <chrono>
#include <span>

namespace corvane::shell {
namespace {

using pipeline::SettingsKeys;
namespace Names = pipeline::ShortcutNames;
using LaunchPreparation = ApplicationRestart::LaunchPreparation;

// While the menu is open these answer as the menu items' keys instead.
constexpr std::array<platform::hotkeys::ShortcutName, 3> kMenuShortcuts{
    Names::keyboardShortcut, Names::stopSpeakingShortcut, Names::barcodeShortcut};

const platform::Logger& logger() {
    static const auto channel = platform::Logger::forCategory("Shell");
    return channel;
}

// The caller quits the program right after this alert, which is why its only button says so.
void presentRestartAbort() {
    platform::desktop::Alert alert;
    alert.messageText = QStringLiteral("Couldn’t Restart Corvane");
    alert.informativeText =
        QStringLiteral("Please quit all copies of Corvane, then open it again. The recognition cache was not cleared.");
    alert.buttons = {QStringLiteral("Quit Corvane")};
    platform::desktop::Desktop::services().alerts->runModal(alert);
}

// Waiting for the gate counts as preparing just as running does; in both cases the progress HUD
// starts with its preparing form.
bool warmUpStillPreparing() {
    const auto& status = pipeline::TextRecognition::warmUpStatus();
    return status == pipeline::TextRecognition::WarmUpStatus::waitingForExecutionGate || status == pipeline::TextRecognition::WarmUpStatus::running;
}

LaunchAnswer answerTo(pipeline::HandedFileImport import) {
    switch (import) {
        case pipeline::HandedFileImport::began:
            return LaunchAnswer::taken;
        case pipeline::HandedFileImport::busy:
            return LaunchAnswer::busy;
        case pipeline::HandedFileImport::missing:
            return LaunchAnswer::missing;
        case pipeline::HandedFileImport::unreadable:
            // Leaves the switch for the return below, which also answers for a value outside the
            // enumeration.
            break;
    }
    return LaunchAnswer::failed;
}

}  // namespace

AppDelegate::AppDelegate(Collaborators collaborators, QObject* parent)
    : QObject(parent), collaborators_(std::move(collaborators)),
      statusItem_(std::make_unique<StatusItem>(collaborators_.icon)) {
    // Stays disabled until handleLaunchPreparation has found that the program may start.
    statusItem_->setEnabled(false);
    statusItem_->setClickHandler([this](StatusItem::Click click) { statusBarButtonClicked(click); });
    statusItem_->restoreVisibility();
    // Only this item gets its key here; menuWillOpen binds it again, together with the
    // stop-speaking and barcode items, each time the menu opens.
    bindKeyEquivalent(menu_.captureTextMenuItem, *collaborators_.hotkeys, Names::keyboardShortcut);
    answerKeyEquivalents(*menu_.corvaneMainMenu, collaborators_.baseKeysym);
    connectMenuActions();
    // These lambdas hold a bare `this` and are kept outside the delegate, so the destructor has to
    // replace them with empty controls.
    pipeline::TextRecognition::setRelaunchControls({
        collaborators_.hotkeys,
        [this]() -> std::optional<bool> { return statusItem_->isEnabled(); },
        [this](bool enabled) { statusItem_->setEnabled(enabled); },
    });
}

// Cuts each outside path back into this object while its members still exist. The QPointer guards
// are not enough during destruction: they turn null only in QObject's destructor, after the status
// item and the HUD are gone.
AppDelegate::~AppDelegate() {
    pipeline::TextRecognition::setRelaunchControls({});
    recognitionPreparingEscalation_.cancel();
    CaptureActivity::shared().onChange = nullptr;
}

void AppDelegate::connectMenuActions() {
    // Binds by member pointer with this delegate as the receiver, so the connections end with it.
    // The actions take no argument, and Qt drops the checked flag that triggered carries.
    const auto connectItem = [this](QAction* item, void (AppDelegate::*action)()) {
        connect(item, &QAction::triggered, this, action);
    };
    connectItem(menu_.captureTextMenuItem, &AppDelegate::captureTextAction);
    connectItem(menu_.readBarcodeMenuItem, &AppDelegate::captureBarcode);
    connectItem(menu_.clearHistoryMenuItem, &AppDelegate::clearHistoryAction);
    connectItem(menu_.stopSpeakingMenuItem, &AppDelegate::stopSpeakingAction);
    connectItem(menu_.changeShortcutMenuItem, &AppDelegate::changeShortcutAction);
    connectItem(menu_.welcomeMenuItem, &AppDelegate::runWelcomeScreen);
    connectItem(menu_.launchAtLoginMenuItem, &AppDelegate::launchAtLoginAction);
    connectItem(menu_.preferencesMenuItem, &AppDelegate::showPreferences);
    connect(menu_.quitMenuItem, &QAction::triggered, this, [] { platform::terminateApplication(); });
}

void AppDelegate::applicationDidFinishLaunching() {
    statusItem_->setEnabled(false);
    if (!StatusItem::isTrayAvailable()) reportMissingTray();
    // The result comes through a callback, which may outlive the delegate; the QPointer turns a
    // late call into nothing.
    ApplicationRestart::prepareLaunch([self = QPointer(this)](const LaunchPreparation& preparation) {
        if (self) self->handleLaunchPreparation(preparation);
    });
}

// Said once, at start: without a tray the icon has nowhere to go, but the shortcuts work.
void AppDelegate::reportMissingTray() const {
    logger().notice({"No system tray: Corvane runs on its keyboard shortcuts alone"});
    pipeline::showHUD(QStringLiteral("No tray: use the shortcuts"), QStringLiteral("⌨️"), 180);
}

void AppDelegate::handleLaunchPreparation(const LaunchPreparation& preparation) {
    switch (preparation.kind) {
        case LaunchPreparation::Kind::cacheResetFailed:
            // A failed cache reset is reported but does not stop the launch: the break leads on to
            // the start-up below, whereas aborted and cancelled return before it.
            pipeline::TextRecognition::presentCacheClearFailure();
            break;
        case LaunchPreparation::Kind::aborted:
            presentRestartAbort();
            platform::terminateApplication();
            return;
        case LaunchPreparation::Kind::cancelled:
            platform::terminateApplication();
            return;
        case LaunchPreparation::Kind::ready:
            break;
    }
    // Set before completeStartup, whose call to updateRecognitionAvailability reads it; the other
    // way round the capture items would stay disabled until the next update.
    isReadyForRecognition_ = true;
    statusItem_->setEnabled(true);
    completeStartup();
}

void AppDelegate::completeStartup() {
    // UniqueConnection keeps a second run from connecting the menu twice, which would make each
    // opening and closing handled twice.
    connect(menu_.corvaneMainMenu.get(), &QMenu::aboutToShow, this, &AppDelegate::menuWillOpen, Qt::UniqueConnection);
    connect(menu_.corvaneMainMenu.get(), &QMenu::aboutToHide, this, &AppDelegate::menuDidClose, Qt::UniqueConnection);
    CaptureActivity::shared().onChange = [self = QPointer(this)] {
        if (self) self->updateRecognitionAvailability();
    };
    updateRecognitionAvailability();
    // Stores a number one behind the present count, so the two differ from the start: at a count
    // of 42 it stores 41.
    SettingsKeys::lastPasteboardChangeCount().set(platform::desktop::Desktop::services().pasteboard->changeCount() - 1);
    auto& monitor = *collaborators_.keyDownMonitor;
    // A monitor that is not trusted cannot report pastes, so the setting that depends on them is
    // switched off in the stored settings, too. A later start with a trusted monitor does not
    // switch it back on here.
    if (!monitor.isTrusted()) SettingsKeys::isAdditativeClipboardClearHistoryEnabled().set(false);
    if (monitor.isTrusted()) installPasteMonitor(monitor);
    helpers::ApplicationFolderManager().createDirectory();
    // captureText and captureBarcode go through the entries made here, so this must come before
    // anything that can start a capture.
    MainLogic::registerShortcuts(*collaborators_.hotkeys, pipeline::readBarcodes, collaborators_.screenshotTool);
    collaborators_.windows->showWelcomeIfFirstLaunch();
    pipeline::TextRecognition::startWarmUp("startup warm-up");
    pipeline::TextRecognition::startCacheMonitoring();
    // Runs last, when the shortcuts are registered and the warm-up has been requested; it may be
    // empty.
    if (onStartupCompleted_) onStartupCompleted_();
}

// Opening the program again brings back a status item that was hidden.
void AppDelegate::applicationShouldHandleReopen() { statusItem_->setVisible(true); }

pipeline::HandedFileImport AppDelegate::openHandedFile(const std::filesystem::path& file) {
    // A file that comes before start-up is finished is refused with a message, not kept for later;
    // it has to be handed over again.
    if (!isReadyForRecognition_) {
        pipeline::showHandedFileBusy();
        return pipeline::HandedFileImport::busy;
    }
    return pipeline::importHandedFile(file);
}

LaunchAnswer AppDelegate::handleLaunchRequest(const LaunchRequest& request) {
    if (!request.file) {
        applicationShouldHandleReopen();
        return LaunchAnswer::taken;
    }
    return answerTo(openHandedFile(*request.file));
}

// Gives an answer without importing or showing anything: a reason to refuse is translated by
// answerTo, and no reason means taken.
LaunchAnswer AppDelegate::checkLaunchRequest(const LaunchRequest& request) {
    if (!request.file) return LaunchAnswer::taken;
    const auto refusal = pipeline::refusalOfHandedFile(*request.file);
    return refusal ? answerTo(*refusal) : LaunchAnswer::taken;
}

void AppDelegate::statusBarButtonClicked(StatusItem::Click click) {
    // The click handler is installed in the constructor, long before captures are registered, so
    // it needs this check of its own.
    if (!isReadyForRecognition_) return;
    // A right click captures at once; the other clicks open the menu.
    if (click == StatusItem::Click::right) {
        captureText();
        return;
    }
    statusItem_->popUpMenu(menu_.corvaneMainMenu.get());
}

// The status item and the menu capture through the shortcuts' own entries, registered by
// completeStartup with this delegate's hotkeys and screenshot tool; a capture in progress
// refuses them there.
void AppDelegate::captureText() {
    if (isReadyForRecognition_) MainLogic::captureText();
}

void AppDelegate::captureBarcode() {
    if (isReadyForRecognition_) MainLogic::readBarcode();
}

void AppDelegate::changeShortcutAction() { collaborators_.windows->changeShortcut(); }

void AppDelegate::stopSpeakingAction() { MainLogic::stopSpeaking(); }

void AppDelegate::clearHistoryAction() { SettingsKeys::clipboardKey().set(""); }

void AppDelegate::runWelcomeScreen() { collaborators_.windows->runWelcomeScreen(); }

void AppDelegate::showPreferences() { collaborators_.windows->showPreferences(); }

void AppDelegate::launchAtLoginAction() {
    auto& loginItem = *collaborators_.loginItem;
    // Flips what the login item reports now, not the tick in the menu, which Qt has already
    // changed by the time this runs.
    loginItem.setEnabled(!loginItem.isEnabled());
    // What the desktop will really do, also when it refused the change (the item ticked itself).
    if (menu_.launchAtLoginMenuItem) menu_.launchAtLoginMenuItem->setChecked(loginItem.isEnabled());
    collaborators_.windows->loginItemDidChange();
}

// Brings the menu up to date just before it shows, since shortcuts, settings and speech may have
// changed since it was last open. It also switches off the global shortcuts that the menu answers
// itself; menuDidClose has to switch them on again.
void AppDelegate::menuWillOpen() {
    collaborators_.windows->menuWillOpen();
    updateRecognitionAvailability();
    auto& hotkeys = *collaborators_.hotkeys;
    bindKeyEquivalent(menu_.captureTextMenuItem, hotkeys, Names::keyboardShortcut);
    bindKeyEquivalent(menu_.stopSpeakingMenuItem, hotkeys, Names::stopSpeakingShortcut);
    bindKeyEquivalent(menu_.readBarcodeMenuItem, hotkeys, Names::barcodeShortcut);
    setCaptureMenuShortcutsEnabled(false);
    // Without a synthesizer the item keeps the state it had.
    if (pipeline::speechSynthesizer && menu_.stopSpeakingMenuItem) {
        menu_.stopSpeakingMenuItem->setEnabled(pipeline::speechSynthesizer->isSpeaking());
    }
    if (menu_.clearHistoryMenuItem) menu_.clearHistoryMenuItem->setEnabled(!SettingsKeys::clipboardKey().value().empty());
    if (menu_.keepLineBreaksMenuItem) menu_.keepLineBreaksMenuItem->setChecked(SettingsKeys::lineSettings().value());
    // The General pane, or the desktop's own settings, may have changed it since.
    if (menu_.launchAtLoginMenuItem) menu_.launchAtLoginMenuItem->setChecked(collaborators_.loginItem->isEnabled());
    menu_.bindSettingItems();
}

// The counterpart of the switch-off in menuWillOpen. Without it the three shortcuts would stay
// dead after the menu was first opened.
void AppDelegate::menuDidClose() { setCaptureMenuShortcutsEnabled(true); }

void AppDelegate::setCaptureMenuShortcutsEnabled(bool enabled) {
    auto& hotkeys = *collaborators_.hotkeys;
    // The name is taken by reference, so the one-element span points into kMenuShortcuts itself
    // and not at a copy.
    for (const auto& name : kMenuShortcuts) {
        if (enabled) hotkeys.enable(std::span(&name, 1));
        else hotkeys.disable(std::span(&name, 1));
    }
}

// Derives the capture items and the HUD from the current activity, so it can be called at any time
// and as often as needed. It runs at start-up, at each opening of the menu and at each activity
// change. The items follow isBusy, the HUD follows isShowingProgress.
void AppDelegate::updateRecognitionAvailability() {
    const auto& activity = CaptureActivity::shared();
    const bool available = isReadyForRecognition_ && !activity.isBusy();
    if (menu_.captureTextMenuItem) menu_.captureTextMenuItem->setEnabled(available);
    if (menu_.readBarcodeMenuItem) menu_.readBarcodeMenuItem->setEnabled(available);
    if (!activity.isShowingProgress()) {
        // Drops the pending escalation along with the HUD; left running, it could fire during the
        // next reading and change that HUD too early.
        recognitionPreparingEscalation_.cancel();
        recognitionPreparingEscalation_ = {};
        if (recognitionProgressHUD_) recognitionProgressHUD_->close();
        recognitionProgressHUD_.reset();
        return;
    }
    // A HUD that is already up stays as it is, so repeated updates neither announce it again nor
    // restart the delay below.
    if (recognitionProgressHUD_) return;
    if (warmUpStillPreparing()) {
        showRecognitionProgressHUD(true);
        return;
    }
    showRecognitionProgressHUD(false);
    // The plain HUD turns into the preparing one if the reading still shows progress after
    // 5,000,000,000 ns, which is 5 seconds.
    recognitionPreparingEscalation_ = platform::mainExecutor().schedule(
        std::chrono::nanoseconds{5'000'000'000}, [self = QPointer(this)] {
            if (self) self->escalateProgressHUD();
        });
}

void AppDelegate::escalateProgressHUD() {
    // Checked again because the reading may have ended between the scheduling and this call.
    if (!CaptureActivity::shared().isShowingProgress() || !recognitionProgressHUD_) return;
    recognitionProgressHUD_->close();
    showRecognitionProgressHUD(true);
}

// The HUD stays until the reading ends: no fade, and clicks pass through it.
void AppDelegate::showRecognitionProgressHUD(bool preparing) {
    recognitionProgressHUD_ = std::make_unique<platform::desktop::HUDWindowController>(
        recognitionProgressHUDOptions(preparing));
    if (auto* window = recognitionProgressHUD_->window()) {
        window->setIgnoresMouseEvents(true);
        window->show();
        window->raise();
    }
    // Spoken for each HUD shown, so an escalation is announced as well as the first message.
    pipeline::announceForVoiceOver(recognitionProgressAnnouncement(preparing));
}

}  // namespace corvane::shell
