/*
 * Drives the global shortcuts, the setting toggles and the capture starts from key press to
 * visible result. A fake grabber delivers keys to the registered actions, which launch a fake
 * process, change a setting, or show a HUD and announce a sentence. registerShortcuts() comes
 * before any key is sent, and tests that need other keys bind them afterwards.
 * CaptureActivity::shared(), captureLineBreaksOverride and speechSynthesizer live outside the
 * fixture, so tests that use them set them up or release them themselves.
 */
#include "Corvane/pipeline/capture/CaptureLineBreaksOverride.h"
#include "Corvane/pipeline/delivery/Clipboard.h"
#include "Corvane/pipeline/settings/SettingsKeys.h"
#include "Corvane/shell/shortcuts/Toggles.h"
#include "tests/support/CaseName.h"
#include "tests/support/ShellFixture.h"

#include <gtest/gtest.h>

namespace corvane::shell {
namespace {

using pipeline::SettingsKeys;
using Strings = std::vector<std::string>;
namespace Names = pipeline::ShortcutNames;

class Shortcuts : public test::ShellTest {};

// Storing a shortcut and taking its keys are separate steps. Four defaults are written, but the
// grabber holds only the capture keys; the capture-mode shortcuts stay disabled, so a tap on
// Ctrl+S is not taken.
TEST_F(Shortcuts, RegistrationStoresTheDefaultsAndTakesOnlyTheCaptureKeys) {
    registerShortcuts();
    // The whole map is compared, so a default added for any other shortcut fails here too.
    EXPECT_EQ(store_->texts, (std::map<std::string, std::string, std::less<>>{
                                 {"KeyboardShortcuts_keyboardShortcut", "Ctrl+Shift+2"},
                                 {"KeyboardShortcuts_textToSpeechShortcut", "Ctrl+s"},
                                 {"KeyboardShortcuts_keepLineBrakesShortcut", "Ctrl+l"},
                                 {"KeyboardShortcuts_keepHistoryShortcut", "Ctrl+h"}}));
    EXPECT_EQ(keys_->held, (std::set<platform::hotkeys::Shortcut>{kCaptureKeys}));
    for (const auto name : pipeline::captureModeShortcuts) EXPECT_FALSE(hotkeys_.isEnabled(name));
    EXPECT_FALSE(keys_->tap(kCtrlS));
}

// The store is filled before registration because that is when defaults are written. An entry
// already present wins: text to speech keeps Ctrl+Alt+t and does not go back to Ctrl+s.
TEST_F(Shortcuts, ADefaultTheUserRemovedOrChangedIsNotRestored) {
    store_->texts["KeyboardShortcuts_keyboardShortcut"] = "";
    store_->texts["KeyboardShortcuts_textToSpeechShortcut"] = "Ctrl+Alt+t";
    registerShortcuts();
    EXPECT_EQ(hotkeys_.shortcut(Names::keyboardShortcut), std::nullopt);
    EXPECT_EQ(hotkeys_.shortcut(Names::textToSpeechShortcut), (Shortcut{XKB_KEY_t, Shortcut::control | Shortcut::alt}));
    EXPECT_TRUE(keys_->held.empty());
}

TEST_F(Shortcuts, TheCaptureKeysStartACaptureOnReleaseAndTheSelectionTakesTheToggleKeys) {
    registerShortcuts();
    // The press is already taken from other programs, although the action waits for the release.
    ASSERT_TRUE(keys_->press(kCaptureKeys));
    EXPECT_EQ(launches(), 0U) << "a key-up shortcut";
    ASSERT_TRUE(keys_->release(kCaptureKeys));
    ASSERT_EQ(launches(), 1U);
    EXPECT_EQ(desktop_.processes->launches[0].arguments.front(), "-i");
    EXPECT_EQ(pipeline::captureLineBreaksOverride, std::nullopt);

    // During the selection each toggle acts on key-down, at once.
    const bool lineBreaks = SettingsKeys::lineSettings().value();
    ASSERT_TRUE(keys_->press(kCtrlL));
    EXPECT_EQ(SettingsKeys::lineSettings().value(), !lineBreaks);
    EXPECT_EQ(hudLabels(), QStringList{"Keep Line Breaks"});

    desktop_.processes->exit(0, 1);  // the user cancels
    // The end of the process is handled by work queued on the executor; until that has run, the
    // selection still counts as active and the toggle keys stay taken.
    executor_->runUntilIdle();
    EXPECT_FALSE(keys_->press(kCtrlS)) << "outside a selection the program does not take the key";
}

// lineBreaks is the override expected once the capture has started: no value means the override is
// unset, true or false means it is fixed for that capture. barcode asks the test to carry on to
// the end of the process.
struct CaptureCase {
    const char* name;
    platform::hotkeys::ShortcutName shortcut;
    const char* firstArgument;
    std::optional<bool> lineBreaks;
    bool barcode;
};

class CaptureActions : public test::ShellTest, public ::testing::WithParamInterface<CaptureCase> {};

TEST_P(CaptureActions, StartTheirCaptureOnKeyUp) {
    const auto& row = GetParam();
    registerShortcuts();
    // Gives the text-to-speech row a known setting to copy: it expects an override of false, the
    // value set here.
    SettingsKeys::lineSettings().set(false);
    // Seeds the override with something other than the expected result, so a leftover value cannot
    // pass. A row expecting true starts from false, one expecting false starts from true, and one
    // expecting no value starts from false.
    pipeline::captureLineBreaksOverride = !row.lineBreaks.value_or(true);
    const Shortcut keys{XKB_KEY_F7, 0};
    // Bound after registration, so F7 also replaces the default keys in the row that uses
    // keyboardShortcut.
    hotkeys_.setShortcut(row.shortcut, keys);
    ASSERT_TRUE(keys_->tap(keys));
    ASSERT_EQ(launches(), 1U);
    EXPECT_EQ(desktop_.processes->launches[0].arguments.front(), row.firstArgument);
    EXPECT_EQ(pipeline::captureLineBreaksOverride, row.lineBreaks);

    if (!row.barcode) return;
    // The screenshot has to be on disk before the process ends, since the barcode step looks for
    // it once the exit is handled.
    test::writeFile(home_.path() / "app.corvane.Corvane" / "screen_latest.png", "png");
    desktop_.processes->exit(0, 0);
    executor_->runUntilIdle();
    EXPECT_EQ(barcodeFiles_.size(), 1U);
}

INSTANTIATE_TEST_SUITE_P(
    Rows, CaptureActions,
    ::testing::Values(CaptureCase{"CaptureText", Names::keyboardShortcut, "-i", std::nullopt, false},
                      CaptureCase{"ReadBarcode", Names::barcodeShortcut, "-i", std::nullopt, true},
                      CaptureCase{"PreviousAreaWithoutAPreviousFileSelects", Names::capturePreviousAreaTextSnortcut,
                                  "-i", std::nullopt, false},
                      CaptureCase{"WithoutLineBreaks", Names::captureTextWithoutLineBreaksShortcut, "-i", false, false},
                      CaptureCase{"WithLineBreaks", Names::captureTextWithLineBreaksShortcut, "-i", true, false},
                      CaptureCase{"WithTextToSpeechFixesTheSettingsLineBreaks", Names::captureWithTextToSpeechShortcut,
                                  "-i", false, false}),
    test::CaseName{});

// The request for speech is a stored flag. If a refused tap set it, the flag would still be there
// for a later capture that never asked for speech; so while another capture runs, neither the
// launch nor the flag may happen.
TEST_F(Shortcuts, CaptureWithTextToSpeechAsksForSpeechOnceUnlessACaptureRuns) {
    registerShortcuts();
    const Shortcut keys{XKB_KEY_F8, 0};
    hotkeys_.setShortcut(Names::captureWithTextToSpeechShortcut, keys);

    const auto busy = CaptureActivity::shared().beginSelection();
    ASSERT_TRUE(keys_->tap(keys));
    EXPECT_EQ(launches(), 0U);
    EXPECT_FALSE(SettingsKeys::isTriggeredWithTexttoSpeechShortcut().value());
    EXPECT_TRUE(hudLabels().isEmpty());
    // Frees the shared activity; without it the second tap would be refused just like the first.
    CaptureActivity::shared().finish(*busy);

    ASSERT_TRUE(keys_->tap(keys));
    EXPECT_EQ(launches(), 1U);
    EXPECT_TRUE(SettingsKeys::isTriggeredWithTexttoSpeechShortcut().value());
}

// The tap is still taken, as the shortcut stays registered during a capture. The action itself
// gives up, without a HUD or an announcement.
TEST_F(Shortcuts, AKeyUpCaptureDuringACaptureStartsNothingAndShowsNothing) {
    registerShortcuts();
    const auto busy = CaptureActivity::shared().beginSelection();
    ASSERT_TRUE(keys_->tap(kCaptureKeys));
    EXPECT_EQ(launches(), 0U);
    EXPECT_TRUE(hudLabels().isEmpty());
    EXPECT_TRUE(announcements().isEmpty());
    // The activity is shared by the whole process, not owned by the fixture, so the selection is
    // handed back here and does not leave later tests busy.
    CaptureActivity::shared().finish(*busy);
}

// Goes through three states: no voice, an idle voice and a speaking one. The empty call list shows
// that an idle voice is not even asked to stop.
TEST_F(Shortcuts, StopSpeakingStopsOnlyAVoiceThatSpeaks) {
    MainLogic::stopSpeaking();  // no voice yet
    auto voice = std::make_shared<test::FakeSpeechSynthesizer>();
    pipeline::speechSynthesizer = voice;
    MainLogic::stopSpeaking();
    EXPECT_TRUE(voice->calls.isEmpty());
    voice->startSpeaking(QStringLiteral("text"));
    MainLogic::stopSpeaking();
    EXPECT_FALSE(voice->isSpeaking());
    // The global pointer shares ownership of the fake and would otherwise keep it alive after the
    // test.
    pipeline::speechSynthesizer.reset();
}

// toggle and setting are function pointers because the table is built before a fixture exists; the
// setting is looked up only when the test body calls it.
struct ToggleCase {
    const char* name;
    void (*toggle)();
    const SettingsKeys::BoolKey& (*setting)();
    const char* sentenceOn;
    const char* sentenceOff;
    const char* hud;
};

class Toggles : public test::ShellTest, public ::testing::WithParamInterface<ToggleCase> {};

// Notifications switched off change nothing: a toggle always shows its state.
TEST_P(Toggles, FlipTheSettingAnnounceAndShowTheNewState) {
    const auto& row = GetParam();
    SettingsKeys::disableSuccessNotifications().set(true);
    const bool before = row.setting().value();
    row.toggle();
    EXPECT_EQ(row.setting().value(), !before);
    row.toggle();
    EXPECT_EQ(row.setting().value(), before);
    // The starting value is not assumed. If the setting was off, the ON sentence comes first and
    // then the OFF one; if it was on, the order is reversed.
    const QStringList sentences{before ? row.sentenceOff : row.sentenceOn, before ? row.sentenceOn : row.sentenceOff};
    EXPECT_EQ(announcements(), sentences);
    EXPECT_EQ(hudLabels(), (QStringList{row.hud, row.hud}));
    // The open windows come in no particular order; the announcements gave the order.
    auto emoji = hudEmoji();
    emoji.sort();
    EXPECT_EQ(emoji, (QStringList{"OFF", "ON"}));
}

INSTANTIATE_TEST_SUITE_P(
    Rows, Toggles,
    ::testing::Values(ToggleCase{"KeepLineBreaks", KeepLineBreaks::toggle, SettingsKeys::lineSettings,
                                 "Keep Line Breaks is turned ON", "Keep Line Breaks is turned OFF", "Keep Line Breaks"},
                      ToggleCase{"KeepHistory", KeepHistory::toggle, SettingsKeys::keepHistoryKey,
                                 "Additive Clipboard is turned ON", "Additive Clipboard is turned OFF",
                                 "Additive Clipboard"},
                      ToggleCase{"ToggleAdditiveClipboard", MainLogic::toggleAdditiveClipboard,
                                 SettingsKeys::keepHistoryKey, "Additive Clipboard is turned ON",
                                 "Additive Clipboard is turned OFF", "Additive Clipboard"},
                      ToggleCase{"TextToSpeech", TextToSpeech::toggle, SettingsKeys::textToSpeech,
                                 "Text to Speech is turned ON", "Text to Speech is turned OFF", "Text To Speech"}),
    test::CaseName{});

// Notifications control only the HUD: the text is cleared and the sentence announced in both
// rounds.
TEST_F(Shortcuts, ClearingTheAdditiveClipboardShowsItsHUDOnlyWithNotificationsOn) {
    for (const bool disabled : {false, true}) {
        SettingsKeys::disableSuccessNotifications().set(disabled);
        SettingsKeys::clipboardKey().set("first\n\nsecond");
        MainLogic::clearAdditiveClipboard();
        EXPECT_EQ(SettingsKeys::clipboardKey().value(), "");
        EXPECT_EQ(hudLabels(), disabled ? QStringList{} : QStringList{"Clipboard Cleared"}) << disabled;
        // Run by hand between the rounds so that the first round's HUD is not counted in the
        // second. GoogleTest calls it once more at the end, so it runs three times here and has to
        // bear repetition. The announcements survive it, which is why two are expected below.
        TearDown();
    }
    EXPECT_EQ(announcements(), (QStringList{"Additive Clipboard Cleared", "Additive Clipboard Cleared"}));
}

}  // namespace
}  // namespace corvane::shell
