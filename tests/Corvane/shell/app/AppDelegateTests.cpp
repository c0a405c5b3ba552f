// StatusItem.h keeps a QPointer<QMenu>, whose inline accessor needs the whole class.
#include <QMenu>

#include "Corvane/pipeline/capture/CaptureLineBreaksOverride.h"
#include "Corvane/pipeline/delivery/Clipboard.h"
#include "Corvane/pipeline/recovery/WarmUp.h"
#include "Corvane/pipeline/recovery/WarmUpState.h"
#include "Corvane/pipeline/settings/SettingsKeys.h"
#include "Corvane/shell/app/AppDelegate.h"
#include "Corvane/shell/app/ApplicationWindows.h"
#include "Corvane/shell/preferences/GeneralPreferenceViewController.h"
#include "platform/desktop/HUDViewController.h"
#include "platform/foundation/ApplicationTermination.h"
#include "platform/foundation/PosixError.h"
#include "tests/support/CaseName.h"
#include "tests/Corvane/shell/app/AppDelegateFixture.h"

#include <QAbstractButton>
#include <QApplication>
#include <QPixmap>
#include <QSystemTrayIcon>

#include <gtest/gtest.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <memory>
#include <optional>
#include <ostream>
#include <stdexcept>
#include <string>
#include <vector>

namespace corvane::shell {
namespace {

using test::AppDelegateTest;

// --- Start at login from the menu ---

TEST_F(AppDelegateTest, TheStartAtLoginItemShowsTheCurrentStateWhenTheMenuOpens) {
    auto& item = launchAtLoginItem();
    EXPECT_TRUE(item.isCheckable());
    EXPECT_EQ(item.text(), QStringLiteral("Start at Login"));
    // The sequence true, false, true makes the tick change in both directions. An item that read
    // the state once, or could set its tick but not clear it, would fail on the second or third
    // round.
    for (const bool enabled : {true, false, true}) {
        loginItem_.enabled = enabled;  // changed elsewhere meanwhile
        openMenu();
        EXPECT_EQ(item.isChecked(), enabled);
    }
    // The fake counts requests to change the setting, including refused ones, so zero here means
    // that opening the menu three times just read the state.
    EXPECT_EQ(loginItem_.changes, 0) << "showing it changes nothing";
}

// The login item starts out off, so the first trigger turns it on and the second turns it off,
// which makes two changes. Opening the menu in between sets the tick from the login item again, so
// the tick checked there does not rest on the action having toggled itself.
TEST_F(AppDelegateTest, TheStartAtLoginItemTurnsStartingAtLoginTheOtherWay) {
    auto& item = launchAtLoginItem();
    openMenu();
    item.trigger();
    EXPECT_TRUE(loginItem_.enabled);
    EXPECT_TRUE(item.isChecked());
    openMenu();
    EXPECT_TRUE(item.isChecked());
    item.trigger();
    EXPECT_FALSE(loginItem_.enabled);
    EXPECT_FALSE(item.isChecked());
    EXPECT_EQ(loginItem_.changes, 2);
}

// The item ticks itself when chosen; it must still show what the desktop will do.
TEST_F(AppDelegateTest, TheStartAtLoginItemShowsARefusedChangeAsNotMade) {
    loginItem_.refuses = true;
    auto& item = launchAtLoginItem();
    openMenu();
    item.trigger();
    // The count shows that the item did ask. An item that was disabled would ignore trigger() and
    // stay unticked, and the two checks below would then pass without a request having been made.
    EXPECT_EQ(loginItem_.changes, 1);
    EXPECT_FALSE(loginItem_.enabled);
    EXPECT_FALSE(item.isChecked());
}

TEST_F(AppDelegateTest, TheMenuItemAndTheGeneralPaneShowEachOthersChanges) {
    // The reference is kept while the menu item is triggered, so the first check is about the very
    // box that is already on screen, not one built afterwards from the new state.
    auto& box = generalPaneBox("launchAtLogin");
    ASSERT_FALSE(box.isChecked());
    openMenu();
    launchAtLoginItem().trigger();
    EXPECT_TRUE(box.isChecked()) << "the pane on screen catches up with the menu";

    box.click();
    EXPECT_FALSE(loginItem_.enabled);
    openMenu();
    EXPECT_FALSE(launchAtLoginItem().isChecked());

    // Changed with the preferences window closed: the pane shows it when it comes back.
    box.window()->close();
    // The box click above left starting at login off, so this trigger turns it on. The box is then
    // looked up again instead of being read through the earlier reference, because the window was
    // closed in the meantime.
    launchAtLoginItem().trigger();
    EXPECT_TRUE(generalPaneBox("launchAtLogin").isChecked());
}

// --- The tray icon the user hid ---

TEST_F(AppDelegateTest, AHiddenTrayIconStaysHiddenAtTheNextStartUntilCorvaneIsOpenedAgain) {
    EXPECT_TRUE(delegate().statusItem().isVisible()) << "shown at the first start";
    auto& box = generalPaneBox("showMenubarCheckBox");
    box.click();
    // The click has two effects that the rest of the test needs: the icon goes away at once, and
    // the choice is stored. The stored value is what carries over to the next delegate.
    ASSERT_FALSE(delegate().statusItem().isVisible());
    EXPECT_EQ(settings_->object("isStatusItemVisible"), platform::desktop::DefaultsValue(false));

    // Dropping the delegate and calling delegate() again stands for quitting and starting anew.
    // The settings outlive it, so they are the link between the two runs.
    delegate_.reset();
    EXPECT_FALSE(delegate().statusItem().isVisible()) << "the next start";
    delegate().applicationShouldHandleReopen();
    EXPECT_TRUE(delegate().statusItem().isVisible());

    // This second restart tells a stored change from one that lasts for the current run: an icon
    // that the reopening merely showed, without storing it, would be hidden again here.
    delegate_.reset();
    EXPECT_TRUE(delegate().statusItem().isVisible()) << "brought back for good";
}

TEST_F(AppDelegateTest, ATrayIconShownFromThePaneIsShownAtTheNextStart) {
    // Stored ahead of the first delegate() call in this test, so that the icon starts out hidden
    // and the click in the pane has something to change.
    settings_->set("isStatusItemVisible", false);
    EXPECT_FALSE(delegate().statusItem().isVisible());
    generalPaneBox("showMenubarCheckBox").click();
    EXPECT_TRUE(delegate().statusItem().isVisible());
    delegate_.reset();
    EXPECT_TRUE(delegate().statusItem().isVisible());
}

// --- Start-up, and the status item, the menu and the progress HUD once it ran ---

using ApplicationRestart::LaunchPreparation;
using pipeline::SettingsKeys;
using Strings = std::vector<std::string>;
namespace Names = pipeline::ShortcutNames;

// The windows the shell opens, as the calls that asked for them.
class RecordingWindows final : public ShellWindows {
public:
    // The list is borrowed. The delegate owns this object through a unique_ptr, so the tests read
    // the calls from the fixture's list, which has to outlive the delegate.
    explicit RecordingWindows(Strings& calls) : calls_(calls) {}
    void showWelcomeIfFirstLaunch() override { calls_.push_back("welcome if first launch"); }
    void runWelcomeScreen() override { calls_.push_back("welcome"); }
    void showPreferences() override { calls_.push_back("preferences"); }
    void changeShortcut() override { calls_.push_back("change shortcut"); }
    void menuWillOpen() override { calls_.push_back("menu will open"); }

private:
    Strings& calls_;
};

// The pixmap is filled so that the icon is not null; its look does not matter to the tests.
QIcon anIcon() {
    QPixmap pixmap(16, 16);
    pixmap.fill(Qt::darkBlue);
    return QIcon(pixmap);
}

// The delegate's start-up and what the status item, the menu and the progress HUD do once
// it ran: on the desktop of fakes, over the real hotkey component with a keyboard of fakes;
// quitting is counted. Warm-ups are switched off, so start-up starts no reading.
class ShellDelegate : public test::ShellTest {
protected:
    // The warm-up state is shared by the whole process, so it is reset here and again in the
    // destructor. The delegate already exists when this body runs, as a member initializer made
    // it. The setting still comes in time, because the warm-up is asked for during start-up, which
    // a test begins later.
    ShellDelegate() {
        pipeline::TextRecognition::resetState();
        settings_->set("CorvaneDisableOCRWarmUp", true);
    }
    // The delegate goes first, while the collaborators it borrows are still there. The voice and
    // the warm-up state are globals, so what a test left in them would otherwise reach the next
    // test.
    ~ShellDelegate() override {
        delegate_.reset();
        pipeline::speechSynthesizer.reset();
        pipeline::TextRecognition::resetState();
    }

    // The tray icon is found as a QObject child of the status item. findChild returns null if
    // there is none, and click() dereferences the result without a check.
    QSystemTrayIcon* tray() const { return delegate_->statusItem().findChild<QSystemTrayIcon*>(); }
    // A click on the tray icon as the tray reports it: Trigger is the left button, Context
    // the right one.
    void click(QSystemTrayIcon::ActivationReason reason) const { emit tray()->activated(reason); }

    // Hands the delegate a finished result directly, so a test can choose the outcome without
    // running the real preparation. Start-up continues on the executor, hence the run until idle
    // before the test looks at what came of it.
    void launchWith(const LaunchPreparation& preparation) {
        delegate_->handleLaunchPreparation(preparation);
        executor_->runUntilIdle();
    }

    // Whether the second stage of start-up ran: it registers the shortcuts (taking the
    // capture keys), offers the welcome window and asks for the warm-up.
    bool startupCompleted() const {
        // The three conditions come from three different steps and are joined with &&, so true
        // means that each of them happened, while false means just that at least one did not. A
        // test that needs to know that none happened has to check them one by one.
        return keys_->held.contains(kCaptureKeys) &&
               std::find(windowCalls_.begin(), windowCalls_.end(), "welcome if first launch") != windowCalls_.end() &&
               pipeline::TextRecognition::warmUpStatus() == "disabled";
    }

    QMenu& menu() const { return *delegate_->mainMenu().corvaneMainMenu; }

    // The label of the progress HUD on screen, or nothing.
    std::optional<QString> progressHUD() const {
        // A HUD object that still exists but has no window, or a hidden one, counts as no HUD. The
        // tests can thus compare with nullopt however the HUD was taken down.
        const auto* hud = delegate_->recognitionProgressHUD();
        if (hud == nullptr || hud->window() == nullptr || !hud->window()->isVisible()) return std::nullopt;
        return test::hudLabelOf(hud->window());
    }

    // Starts a capture operation that reads with progress, as a text capture does.
    std::string beginReading() {
        auto& activity = CaptureActivity::shared();
        const auto id = activity.beginSelection();
        // ASSERT_TRUE cannot be used here because it returns without a value, and this function
        // returns a string. The failure is recorded, and value_or lets the function go on with an
        // empty id instead of reading an empty optional.
        EXPECT_TRUE(id);
        activity.beginRecognition(id.value_or(""), true);
        return id.value_or("");
    }

    // Moves the executor's time forward by hand, so delays of several seconds are tested to the
    // millisecond without waiting for them.
    void advance(std::chrono::milliseconds time) { executor_->advance(time); }

    std::shared_ptr<test::FakeKeyDownMonitor> keyDownMonitor_ = std::make_shared<test::FakeKeyDownMonitor>();
    test::FakeLoginItem loginItem_;
    Strings windowCalls_;
    int quits_ = 0;
    platform::ScopedApplicationTerminator terminator_{[this] {
        ++quits_;
        return true;
    }};
    // Must stay the last member. Members are built in the order of their declaration and destroyed
    // in reverse, so the login item, the list of window calls and the quit counter exist before
    // the delegate is given them and are still there while it is destroyed.
    std::unique_ptr<AppDelegate> delegate_ = std::make_unique<AppDelegate>(AppDelegate::Collaborators{
        .hotkeys = &hotkeys_,
        .keyDownMonitor = keyDownMonitor_,
        .windows = std::make_unique<RecordingWindows>(windowCalls_),
        .loginItem = &loginItem_,
        .icon = anIcon(),
        .screenshotTool = "/opt/corvane/bin/corvane-screencapture",
    });
};

// ---- What the launch preparation found -------------------------------------------------

struct OutcomeCase {
    // One result of the preparation and what must follow: the titles of the alerts in the order
    // shown, the number of quits, and whether start-up goes on to a usable program.
    const char* name;
    LaunchPreparation preparation;
    std::vector<QString> alerts;
    int quits;
    bool goesOn;
};

// GoogleTest finds this function by argument-dependent lookup and prints the row's name in its
// messages, where it would otherwise dump the bytes of the struct. The other case structs below
// have one for the same reason.
void PrintTo(const OutcomeCase& row, std::ostream* out) { *out << row.name; }

class LaunchOutcome : public ShellDelegate, public ::testing::WithParamInterface<OutcomeCase> {};

TEST_P(LaunchOutcome, DecidesWhetherTheProgramGoesOnAfterItsAlertOrQuits) {
    const auto& row = GetParam();
    // The cache alert is answered "Continue".
    desktop_.alerts->responses = {platform::desktop::alertSecondButtonReturn};
    // What a user could do at the moment an alert is up. It has to be recorded from inside the
    // alert, because by the time launchWith returns, start-up has either finished or been given
    // up.
    struct Moment {
        bool ready;
        bool buttonEnabled;
        int quits;
        bool started;
    };
    std::vector<Moment> whileAlertShown;
    // The lambda captures by reference and runs during launchWith, so the list it fills has to be
    // declared before that call and live past it.
    desktop_.alerts->whileShown = [&](const platform::desktop::Alert&) {
        whileAlertShown.push_back(
            {delegate_->isReadyForRecognition(), delegate_->statusItem().isEnabled(), quits_, startupCompleted()});
    };

    launchWith(row.preparation);

    std::vector<QString> alerts;
    for (const auto& alert : desktop_.alerts->shown) alerts.push_back(alert.messageText);
    // This comparison also guards the loop below: for a row with no alert the loop runs zero
    // times, and for a row that should have one, a missing alert is caught here instead of passing
    // unnoticed.
    EXPECT_EQ(alerts, row.alerts);
    for (const auto& moment : whileAlertShown) {
        EXPECT_FALSE(moment.ready) << "nothing is usable while the alert is up";
        EXPECT_FALSE(moment.buttonEnabled);
        EXPECT_EQ(moment.quits, 0) << "the alert comes before the quit";
        EXPECT_FALSE(moment.started);
    }
    EXPECT_EQ(quits_, row.quits);
    EXPECT_EQ(delegate_->isReadyForRecognition(), row.goesOn);
    EXPECT_EQ(delegate_->statusItem().isEnabled(), row.goesOn);
    EXPECT_EQ(startupCompleted(), row.goesOn);
    // startupCompleted() being false could mean that just one step was left out. For a launch that
    // stops, the warm-up and the shortcuts are therefore checked separately.
    if (!row.goesOn) {
        EXPECT_EQ(pipeline::TextRecognition::warmUpStatus(), "not started");
        EXPECT_TRUE(keys_->held.empty()) << "no shortcut is registered";
    }
}

// The four rows cover the combinations of alert and quit: neither, an alert after which the
// program goes on, an alert followed by a quit, and a quit without a word. A failure to clear the
// cache is thus reported but does not stop the program, while an aborted preparation does.
INSTANTIATE_TEST_SUITE_P(
    Outcomes, LaunchOutcome,
    ::testing::Values(OutcomeCase{"ready", LaunchPreparation::ready(), {}, 0, true},
                      OutcomeCase{"cacheResetFailed", LaunchPreparation::cacheResetFailed(platform::posixError(EACCES)),
                                  {QStringLiteral("Couldn’t Clear Recognition Cache")}, 0, true},
                      OutcomeCase{"aborted", LaunchPreparation::aborted(platform::posixError(EIO)),
                                  {QStringLiteral("Couldn’t Restart Corvane")}, 1, false},
                      OutcomeCase{"cancelled", LaunchPreparation::cancelled(), {}, 1, false}),
    test::CaseName());

TEST_F(ShellDelegate, AnAbortedPreparationAsksForEveryCopyToBeQuitAndShowsNoError) {
    launchWith(LaunchPreparation::aborted(platform::posixError(EIO)));
    // An assertion rather than an expectation, because the next line indexes the list.
    ASSERT_EQ(desktop_.alerts->shown.size(), 1U);
    const auto& alert = desktop_.alerts->shown[0];
    // The whole text is compared, so adding the description of the EIO error to it would fail the
    // test. That is how the absence of the error is checked.
    EXPECT_EQ(alert.informativeText,
              QStringLiteral("Please quit all copies of Corvane, then open it again. The recognition cache was not "
                             "cleared."));
    EXPECT_EQ(alert.buttons, QStringList{QStringLiteral("Quit Corvane")});
}

// ---- What start-up leaves for pasting the additive clipboard -------------------------

struct PasteWatchCase {
    const char* name;
    bool keyMonitorAvailable;
};

void PrintTo(const PasteWatchCase& row, std::ostream* out) { *out << row.name; }

class StartUpPasteWatch : public ShellDelegate, public ::testing::WithParamInterface<PasteWatchCase> {};

// Whatever is on the clipboard at launch is not the additive text: a Ctrl+V of it must not
// end the collection. Without a key monitor the clearing on paste cannot work, so it is off.
TEST_P(StartUpPasteWatch, TakesTheClipboardAsPastedAlreadyAndClearsOnPasteOnlyWithAKeyMonitor) {
    const bool available = GetParam().keyMonitorAvailable;
    // Three changes move the clipboard's change count on before launch, so start-up has to work
    // from the current count and cannot pass by using a fixed number. With a count of 3, for
    // example, it must store 2.
    for (const char* text : {"one", "two", "three"}) desktop_.pasteboard->changeByAnotherProgram(text);
    // An old value that start-up must overwrite.
    SettingsKeys::lastPasteboardChangeCount().set(40);
    // Switched on beforehand, so that the row without a key monitor has to see it turned off, and
    // the row with one has to see it left on.
    SettingsKeys::isAdditativeClipboardClearHistoryEnabled().set(true);
    // Set before the launch, because start-up decides by it whether to install a key handler and
    // whether clearing on paste can stay on.
    keyDownMonitor_->trusted = available;

    launchWith(LaunchPreparation::ready());

    EXPECT_EQ(SettingsKeys::lastPasteboardChangeCount().value(), desktop_.pasteboard->changeCount() - 1);
    EXPECT_EQ(SettingsKeys::isAdditativeClipboardClearHistoryEnabled().value(), available);
    EXPECT_EQ(keyDownMonitor_->handlers.size(), available ? 1U : 0U);
}

INSTANTIATE_TEST_SUITE_P(KeyMonitor, StartUpPasteWatch,
                         ::testing::Values(PasteWatchCase{"Available", true}, PasteWatchCase{"Unavailable", false}),
                         test::CaseName());

// ---- Before the preparation has ended ------------------------------------------------

TEST_F(ShellDelegate, ClicksCapturesAndHandedFilesBeforeThePreparationEndsDoNothing) {
    const auto image = home_ / "handed.png";
    // The file exists but holds no image. After start-up such a file is answered as failed, so the
    // answer busy below shows that it was turned away before its contents were looked at.
    test::writeFile(image, "not read");
    delegate_->applicationDidFinishLaunching();  // the preparation waits for the main loop

    click(QSystemTrayIcon::Context);
    click(QSystemTrayIcon::Trigger);
    // The same clicks once more, this time past the tray icon and straight into the delegate. The
    // refusal therefore cannot rest on the disabled button alone.
    delegate_->statusBarButtonClicked(StatusItem::Click::right);
    delegate_->statusBarButtonClicked(StatusItem::Click::left);
    delegate_->captureTextAction();
    delegate_->captureBarcode();
    EXPECT_EQ(delegate_->openHandedFile(image), pipeline::HandedFileImport::busy) << "refused unread";
    EXPECT_TRUE(desktop_.processes->launches.empty());
    EXPECT_EQ(delegate_->statusItem().attachedMenu(), nullptr) << "no menu opened";
    EXPECT_FALSE(CaptureActivity::shared().isBusy());
    EXPECT_FALSE(delegate_->statusItem().isEnabled());

    // On a clean account the preparation finds nothing pending.
    ASSERT_TRUE(executor_->runUntil([this] { return delegate_->isReadyForRecognition(); }, std::chrono::seconds(20)));
    EXPECT_TRUE(startupCompleted());
    // The same right click that did nothing above. Its working now shows that the earlier silence
    // came from the unfinished preparation and not from a click that reached nobody.
    click(QSystemTrayIcon::Context);
    ASSERT_EQ(launches(), 1U) << "a right click captures once start-up is done";
    EXPECT_EQ(desktop_.processes->launches[0].arguments.front(), "-i");
}

// The launch that handed the file over says which of the two it was.
TEST_F(ShellDelegate, AHandedFileThatIsMissingOrNoImageIsAnsweredAsSuch) {
    // Start-up has to be complete first, because until then a handed file is answered with busy
    // whatever it is.
    launchWith(LaunchPreparation::ready());
    // The name ends in .png but the content is text, so the answer failed has to come from reading
    // the file and not from its extension.
    test::writeFile(home_ / "notes.png", "plain text");
    EXPECT_EQ(delegate_->handleLaunchRequest({home_ / "gone.png"}), LaunchAnswer::missing);
    EXPECT_EQ(delegate_->handleLaunchRequest({home_ / "notes.png"}), LaunchAnswer::failed);
    // Neither request may leave a capture running, as that would block the next one.
    EXPECT_FALSE(CaptureActivity::shared().isBusy());
}

// ---- The menu -------------------------------------------------------------------------

enum class Voice { none, speaking, silent };

// One state of the program at the moment the menu opens. An empty additiveClipboard means nothing
// is collected. The voice is none when there is no synthesizer at all, speaking while it talks,
// and silent when it exists but has finished.
struct MenuCase {
    const char* name;
    bool busy;
    const char* additiveClipboard;
    bool lineBreaks;
    Voice voice;
};

void PrintTo(const MenuCase& row, std::ostream* out) { *out << row.name; }

class MenuOpening : public ShellDelegate, public ::testing::WithParamInterface<MenuCase> {};

// Each item is first set the wrong way: what the items show is what opening the menu set.
TEST_P(MenuOpening, SetsItsItemsFromTheStateOfTheMoment) {
    const auto& row = GetParam();
    launchWith(LaunchPreparation::ready());
    if (row.busy) beginReading();
    SettingsKeys::clipboardKey().set(row.additiveClipboard);
    SettingsKeys::lineSettings().set(row.lineBreaks);
    if (row.voice != Voice::none) {
        auto voice = std::make_shared<test::FakeSpeechSynthesizer>();
        voice->startSpeaking(QStringLiteral("a result"));
        if (row.voice == Voice::silent) voice->finishSpeaking();
        pipeline::speechSynthesizer = voice;
    }
    const auto& items = delegate_->mainMenu();
    // The wrong value is chosen per row. With a capture running the item must end up disabled, so
    // it is enabled here, and the other way round. An opening that left the item alone would then
    // be noticed in either case.
    items.captureTextMenuItem->setEnabled(row.busy);
    items.readBarcodeMenuItem->setEnabled(row.busy);
    items.clearHistoryMenuItem->setEnabled(std::string(row.additiveClipboard).empty());
    items.keepLineBreaksMenuItem->setChecked(!row.lineBreaks);
    // With a speaking voice the item starts disabled and must become enabled. With a silent one it
    // starts enabled and must become disabled. With no voice it starts enabled and has to stay so.
    const bool stopSpeakingBefore = row.voice != Voice::speaking;
    items.stopSpeakingMenuItem->setEnabled(stopSpeakingBefore);

    click(QSystemTrayIcon::Trigger);
    ASSERT_EQ(delegate_->statusItem().attachedMenu(), &menu());

    EXPECT_EQ(items.captureTextMenuItem->isEnabled(), !row.busy);
    EXPECT_EQ(items.readBarcodeMenuItem->isEnabled(), !row.busy);
    EXPECT_EQ(items.clearHistoryMenuItem->isEnabled(), !std::string(row.additiveClipboard).empty());
    EXPECT_EQ(items.keepLineBreaksMenuItem->isChecked(), row.lineBreaks);
    // Without a synthesizer, opening the menu leaves this item as it was, so the value set before
    // is expected back. Otherwise the item follows whether the voice is speaking.
    const bool stopSpeakingExpected = row.voice == Voice::none ? stopSpeakingBefore : row.voice == Voice::speaking;
    EXPECT_EQ(items.stopSpeakingMenuItem->isEnabled(), stopSpeakingExpected);
    menu().hide();
}

// Between them the rows pair a running and an idle capture with both an empty and a filled
// collection, so an item that followed the wrong one of the two would fail in some row.
INSTANTIATE_TEST_SUITE_P(
    States, MenuOpening,
    ::testing::Values(MenuCase{"idleWithNothingCollectedOrSpoken", false, "", true, Voice::none},
                      MenuCase{"captureRunningWithTextCollected", true, "collected text", false, Voice::none},
                      MenuCase{"whileAResultIsSpoken", false, "collected", true, Voice::speaking},
                      MenuCase{"afterAResultWasSpoken", true, "", false, Voice::silent}),
    test::CaseName());

TEST_F(ShellDelegate, ClearAdditiveClipboardEmptiesTheCollectionWithoutANotice) {
    launchWith(LaunchPreparation::ready());
    desktop_.pasteboard->changeByAnotherProgram(QStringLiteral("collected text"));
    // The same text as on the clipboard, kept in a different place. Clearing must empty this one
    // and leave the other, which the checks at the end tell apart.
    SettingsKeys::clipboardKey().set("collected text");
    // The menu has to be opened first: opening enables the item when something is collected, and
    // triggering a disabled action does nothing.
    click(QSystemTrayIcon::Trigger);
    auto& item = *delegate_->mainMenu().clearHistoryMenuItem;
    ASSERT_TRUE(item.isEnabled());
    item.trigger();
    menu().hide();
    EXPECT_EQ(SettingsKeys::clipboardKey().value(), "");
    EXPECT_EQ(desktop_.pasteboard->string(), QStringLiteral("collected text")) << "the clipboard itself stays";
    EXPECT_TRUE(hudLabels().isEmpty());
    EXPECT_TRUE(announcements().isEmpty());
    EXPECT_TRUE(desktop_.alerts->shown.empty());
}

TEST_F(ShellDelegate, WhileTheMenuIsOpenItsThreeShortcutsAreOffAndComeBackWhenItCloses) {
    launchWith(LaunchPreparation::ready());
    const std::vector<platform::hotkeys::ShortcutName> names{Names::keyboardShortcut, Names::stopSpeakingShortcut,
                                                             Names::barcodeShortcut};
    // Checked beforehand, because shortcuts that were off from the start would make the checks
    // with the menu open pass for nothing.
    for (const auto name : names) ASSERT_TRUE(hotkeys_.isEnabled(name));

    click(QSystemTrayIcon::Trigger);
    ASSERT_EQ(delegate_->statusItem().attachedMenu(), &menu());
    EXPECT_EQ(windowCalls_.back(), "menu will open") << "the welcome popover gives way";
    for (const auto name : names) EXPECT_FALSE(hotkeys_.isEnabled(name));
    EXPECT_FALSE(keys_->tap(kCaptureKeys)) << "the capture keys are the menu item's now";

    // Closing the menu gives the shortcuts back and detaches the menu before hide() returns; the
    // executor is not run in between.
    menu().hide();
    for (const auto name : names) EXPECT_TRUE(hotkeys_.isEnabled(name));
    EXPECT_EQ(delegate_->statusItem().attachedMenu(), nullptr);
    EXPECT_TRUE(keys_->tap(kCaptureKeys));
}

// ---- Captures from the status item and the menu ---------------------------------------------

struct EntryCase {
    const char* name;
    // A plain function pointer, so the lambdas in the table cannot capture anything and receive
    // the delegate as their argument.
    void (*start)(AppDelegate&);
    // The shortcut that starts the same capture.
    platform::hotkeys::ShortcutName shortcut;
};

void PrintTo(const EntryCase& row, std::ostream* out) { *out << row.name; }

class CaptureEntry : public ShellDelegate, public ::testing::WithParamInterface<EntryCase> {
protected:
    // What one start of a capture did, the tool's run cancelled by the user.
    struct Outcome {
        std::vector<std::pair<std::filesystem::path, Strings>> runs;
        std::optional<bool> lineBreaks;
        bool screenRefusalNoted = false;
        QStringList announced;
        // The defaulted comparison covers each member, so a field added to Outcome is compared
        // between the two entries without further changes.
        bool operator==(const Outcome&) const = default;
    };

    template <typename Start>
    Outcome startAndCancel(Start start) {
        // The lists of runs and announcements grow over the whole test. Remembering their sizes
        // limits the outcome to what this one start added.
        const auto runsBefore = desktop_.processes->launches.size();
        const auto announcedBefore = announcements().size();
        // Put back before each start, so that a true value afterwards was set by this start. The
        // line-break choice below is seeded for the same reason, and both entries begin from equal
        // conditions.
        SettingsKeys::permissions().set(false);
        pipeline::captureLineBreaksOverride = true;  // an earlier capture's choice
        start();
        executor_->runUntilIdle();
        Outcome outcome;
        // Each new run is ended with exit code 1. A run left open would keep its capture going,
        // and the next start would be refused as busy.
        for (auto run = runsBefore; run < desktop_.processes->launches.size(); ++run) {
            const auto& launch = desktop_.processes->launches[run];
            outcome.runs.emplace_back(launch.executable, launch.arguments);
            desktop_.processes->exit(run, 1);
        }
        // The exit is handled on the executor too, so the results are read after a second run
        // until idle.
        executor_->runUntilIdle();
        outcome.lineBreaks = pipeline::captureLineBreaksOverride;
        outcome.screenRefusalNoted = SettingsKeys::permissions().value();
        outcome.announced = announcements().mid(announcedBefore);
        return outcome;
    }
};

// The status item and the menu start their captures through the shortcuts' entry: the same
// tool run and line-break choice, and the same refusals while a capture runs or while the
// screen cannot be read.
TEST_P(CaptureEntry, StartsWhatItsShortcutStartsAndIsRefusedWhereTheShortcutIs) {
    const auto& row = GetParam();
    launchWith(LaunchPreparation::ready());
    const Shortcut keys{XKB_KEY_F7, 0};
    // Binds the row's shortcut to a known key, so the tap below reaches it whatever its default
    // is.
    hotkeys_.setShortcut(row.shortcut, keys);
    for (const bool readable : {true, false}) {
        for (const bool busy : {false, true}) {
            desktop_.screenAccess->granted = readable;
            // Marks a capture as running without starting the tool, so the runs counted are those
            // of the two starts being compared. If the state is idle, the optional stays empty and
            // there is nothing to finish afterwards.
            const auto running = busy ? CaptureActivity::shared().beginSelection() : std::nullopt;
            const auto fromEntry = startAndCancel([&] { row.start(*delegate_); });
            const auto fromShortcut = startAndCancel([&] { EXPECT_TRUE(keys_->tap(keys)); });
            if (running) CaptureActivity::shared().finish(*running);

            const auto state = std::string(readable ? "readable" : "refused") + (busy ? ", busy" : ", idle");
            EXPECT_EQ(fromEntry, fromShortcut) << state;
            // Equality alone would also hold if both entries did nothing, so the expected number
            // is stated too: one run when the screen is readable and no capture is running,
            // otherwise none.
            EXPECT_EQ(fromEntry.runs.size(), readable && !busy ? 1U : 0U) << state;
            // With the screen refused and a capture running, nothing is noted: being busy takes
            // precedence over the missing access.
            EXPECT_EQ(fromEntry.screenRefusalNoted, !readable && !busy) << state;
        }
    }
}

INSTANTIATE_TEST_SUITE_P(
    Entries, CaptureEntry,
    ::testing::Values(
        EntryCase{"StatusItemRightClick", [](AppDelegate& d) { d.statusBarButtonClicked(StatusItem::Click::right); },
                  Names::keyboardShortcut},
        EntryCase{"CaptureTextItem", [](AppDelegate& d) { d.captureTextAction(); }, Names::keyboardShortcut},
        EntryCase{"ReadBarcodeItem", [](AppDelegate& d) { d.captureBarcode(); }, Names::barcodeShortcut}),
    test::CaseName());

TEST_F(ShellDelegate, TheStopSpeakingItemStopsOnlyAVoiceThatSpeaksAsItsShortcutDoes) {
    launchWith(LaunchPreparation::ready());
    const Shortcut keys{XKB_KEY_F8, 0};
    hotkeys_.setShortcut(Names::stopSpeakingShortcut, keys);
    const std::vector<std::pair<const char*, std::function<void()>>> ways{
        {"item", [this] { delegate_->stopSpeakingAction(); }},
        {"shortcut", [&] { EXPECT_TRUE(keys_->tap(keys)); }},
    };
    for (const auto& [way, stop] : ways) {
        // Drops the voice left by the previous way, so the first stop() meets a null synthesizer
        // and has to cope with it.
        pipeline::speechSynthesizer.reset();
        stop();  // no voice yet
        auto voice = std::make_shared<test::FakeSpeechSynthesizer>();
        pipeline::speechSynthesizer = voice;
        stop();
        // An empty list of calls is stricter than asking whether the voice is silent: a needless
        // stop request to a silent voice would show up here.
        EXPECT_TRUE(voice->calls.isEmpty()) << way << ": a silent voice is left alone";
        voice->startSpeaking(QStringLiteral("a result"));
        stop();
        EXPECT_FALSE(voice->isSpeaking()) << way;
    }
}

// ---- The progress HUD of a long reading ---------------------------------------------------

constexpr auto kEscalation = std::chrono::milliseconds(5000);
const QString kRecognizing = QStringLiteral("Recognizing text…");
const QString kPreparing = QStringLiteral("Preparing text recognition…");

TEST_F(ShellDelegate, ALongReadingShowsRecognizingThenPreparingFiveSecondsLaterUntilItEnds) {
    launchWith(LaunchPreparation::ready());
    const auto id = beginReading();
    advance(std::chrono::duration_cast<std::chrono::milliseconds>(CaptureActivity::progressDelay));
    EXPECT_EQ(progressHUD(), kRecognizing);

    // The five seconds count from the moment the HUD appears, not from the start of the reading.
    // At 4999 ms the plain label must still stand, and the one millisecond added next brings the
    // switch.
    advance(kEscalation - std::chrono::milliseconds(1));
    EXPECT_EQ(progressHUD(), kRecognizing);
    advance(std::chrono::milliseconds(1));
    EXPECT_EQ(progressHUD(), kPreparing);
    EXPECT_EQ(delegate_->recognitionProgressHUD()->options().detailText,
              QStringLiteral("The first capture takes about a minute."));
    // Collects the labels of the visible HUDs, so a plain HUD left on screen beneath the new one
    // would make this list two long.
    EXPECT_EQ(test::visibleHUDLabels(), QStringList{kPreparing}) << "the plain one made way";
    EXPECT_EQ(announcements(), (QStringList{QStringLiteral("Recognizing text"),
                                            QStringLiteral("Preparing text recognition. The first capture takes "
                                                           "about a minute.")}));

    // Ending the reading takes the HUD down within this call, as no time is advanced before the
    // checks.
    CaptureActivity::shared().finish(id);
    EXPECT_EQ(progressHUD(), std::nullopt);
    EXPECT_TRUE(test::visibleHUDLabels().isEmpty());
}

TEST_F(ShellDelegate, AReadingThatEndsBeforeTheSwitchCancelsIt) {
    launchWith(LaunchPreparation::ready());
    const auto id = beginReading();
    advance(std::chrono::duration_cast<std::chrono::milliseconds>(CaptureActivity::progressDelay));
    ASSERT_EQ(progressHUD(), kRecognizing);
    // Makes sure there is a switch to cancel; without this the later check that none is pending
    // would prove nothing.
    ASSERT_TRUE(delegate_->hasPendingProgressEscalation());

    advance(std::chrono::milliseconds(2000));
    CaptureActivity::shared().finish(id);
    EXPECT_EQ(progressHUD(), std::nullopt);
    EXPECT_FALSE(delegate_->hasPendingProgressEscalation());
    // Together with the 2000 ms above this goes well past the 5000 ms mark, so a switch that was
    // still pending would fire here and show a HUD.
    advance(std::chrono::milliseconds(10000));
    EXPECT_TRUE(test::visibleHUDLabels().isEmpty());
    EXPECT_EQ(announcements(), QStringList{QStringLiteral("Recognizing text")});
}

TEST_F(ShellDelegate, WhileTheWarmUpIsUnderWayTheFirstHUDSaysPreparingAndStays) {
    launchWith(LaunchPreparation::ready());
    for (const char* status : {pipeline::TextRecognition::WarmUpStatus::waitingForExecutionGate,
                               pipeline::TextRecognition::WarmUpStatus::running}) {
        // Written directly because the fixture switches the real warm-up off. It has to come after
        // the launch, since start-up sets the status to disabled.
        pipeline::TextRecognition::state().warmUpStatus = status;
        const auto id = beginReading();
        advance(std::chrono::duration_cast<std::chrono::milliseconds>(CaptureActivity::progressDelay));
        EXPECT_EQ(progressHUD(), kPreparing) << status;
        const auto* hud = delegate_->recognitionProgressHUD();
        EXPECT_FALSE(delegate_->hasPendingProgressEscalation()) << status;
        // Twice the delay of the switch. The pointer comparison that follows catches a HUD
        // replaced by another with the same label, which comparing the labels would miss.
        advance(kEscalation * 2);
        EXPECT_EQ(delegate_->recognitionProgressHUD(), hud) << "not escalated again";
        EXPECT_EQ(test::visibleHUDLabels(), QStringList{kPreparing}) << status;
        // Ends the capture before the next status is tried, so that the next beginReading() gets
        // an id of its own.
        CaptureActivity::shared().finish(id);
    }
}

// --- Launches handed over by the single-instance channel ---

TEST_F(AppDelegateTest, ALaunchIsAnsweredWithWhatBecameOfItsRequest) {
    // Hidden first, so that the visible icon below can be put down to the request. A request
    // without a file counts as opening the program again.
    settings_->set("isStatusItemVisible", false);
    EXPECT_EQ(delegate().handleLaunchRequest({}), LaunchAnswer::taken);
    EXPECT_TRUE(delegate().statusItem().isVisible()) << "opened again";
    // Start-up is not run here, so no file can be read yet: refused, and said so.
    EXPECT_EQ(delegate().handleLaunchRequest({std::filesystem::path("/nowhere/picture.png")}), LaunchAnswer::busy);
    // The refusal is told twice: as the answer to the launch that handed the file over, and as a
    // HUD for the user.
    EXPECT_EQ(hudLabels(), QStringList{"Busy: File Not Opened"});
}

}  // namespace
}  // namespace corvane::shell
