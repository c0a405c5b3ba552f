/*
 * These tests pin down the names under which shortcuts are stored and the switch that turns the
 * capture-mode ones on and off. FakeGlobalHotkeys records enable and disable calls and lets a test
 * press a shortcut by name, so no real keys are involved. The last test follows a whole cycle:
 * register, switch off, switch on for a selection, switch off again.
 */
#include "Corvane/pipeline/ShortcutNames.h"
#include "tests/support/FakeGlobalHotkeys.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace corvane::pipeline {
namespace {

using platform::hotkeys::ShortcutName;
using Call = test::FakeGlobalHotkeys::Call;

TEST(ShortcutNamesTest, TheTwelveNamesAreTheStoredIdentitiesLetterForLetter) {
    const struct {
        ShortcutName name;
        const char* expected;
    } cases[] = {
        {ShortcutNames::keyboardShortcut, "keyboardShortcut"},
        {ShortcutNames::textToSpeechShortcut, "textToSpeechShortcut"},
        {ShortcutNames::keepLineBrakesShortcut, "keepLineBrakesShortcut"},
        {ShortcutNames::keepHistoryShortcut, "keepHistoryShortcut"},
        {ShortcutNames::stopSpeakingShortcut, "stopSpeakingShortcut"},
        {ShortcutNames::barcodeShortcut, "barcodeShortcut"},
        {ShortcutNames::capturePreviousAreaTextSnortcut, "capturePreviousAreaTextSnortcut"},
        {ShortcutNames::captureTextWithoutLineBreaksShortcut, "captureTextWithoutLineBreaksShortcut"},
        {ShortcutNames::captureTextWithLineBreaksShortcut, "captureTextWithLineBreaksShortcut"},
        {ShortcutNames::toggleAdditiveClipboardShortcut, "toggleAdditiveClipboardShortcut"},
        {ShortcutNames::clearAdditiveClipboardHistory, "clearAdditiveClipboardHistory"},
        {ShortcutNames::captureWithTextToSpeechShortcut, "captureWithTextToSpeechShortcut"},
    };
    // The comparison is on the raw string, so spellings such as "Brakes" and "Snortcut" are part
    // of the contract. Correcting one would change the identity the name stands for.
    for (const auto& testCase : cases) EXPECT_EQ(testCase.name.rawValue(), testCase.expected);
}

TEST(ShortcutNamesTest, TheCaptureModeSwitchGoesOneNameAtATimeInOrder) {
    const std::vector<std::string> order{"textToSpeechShortcut", "keepLineBrakesShortcut", "keepHistoryShortcut"};
    for (const bool enabled : {true, false}) {
        test::FakeGlobalHotkeys hotkeys;
        setCaptureModeShortcutsEnabled(hotkeys, enabled);
        const std::string operation = enabled ? "enable" : "disable";
        // Three calls with one name each are expected, not one call with three names. Merging them
        // into a single span would fail here even though the same shortcuts end up switched.
        EXPECT_EQ(hotkeys.calls, (std::vector<Call>{{operation, {order[0]}}, {operation, {order[1]}},
                                                    {operation, {order[2]}}}));
    }
}

TEST(ShortcutNamesTest, CaptureModeKeysActOnlyWhileASelectionRuns) {
    test::FakeGlobalHotkeys hotkeys;
    std::vector<std::string> acted;
    for (const auto name : captureModeShortcuts) {
        // The first letter gives Ctrl+t for textToSpeechShortcut but Ctrl+k for both
        // keepLineBrakesShortcut and keepHistoryShortcut. The clash does no harm because press()
        // goes by name, not by key.
        hotkeys.setShortcut(name, platform::hotkeys::Shortcut{"Ctrl+" + std::string(name.rawValue()).substr(0, 1)});
        hotkeys.onKeyDown(name, [&, name] { acted.emplace_back(name.rawValue()); });
    }
    // At registration they start off, as the switch leaves them after a capture.
    forEachCaptureModeShortcut([&](std::span<const ShortcutName> names) { hotkeys.disable(names); });
    const auto pressAll = [&] {
        for (const auto name : captureModeShortcuts) hotkeys.press(name);
    };

    pressAll();
    EXPECT_TRUE(acted.empty());

    setCaptureModeShortcutsEnabled(hotkeys, true);  // the screenshot tool runs
    pressAll();
    EXPECT_EQ(acted, (std::vector<std::string>{"textToSpeechShortcut", "keepLineBrakesShortcut", "keepHistoryShortcut"}));

    setCaptureModeShortcutsEnabled(hotkeys, false);  // it ended, or failed to start
    acted.clear();
    pressAll();
    EXPECT_TRUE(acted.empty());
    for (const auto name : captureModeShortcuts) EXPECT_FALSE(hotkeys.isEnabled(name));
    // keyboardShortcut is outside captureModeShortcuts, so the switch must leave it enabled.
    EXPECT_TRUE(hotkeys.isEnabled(ShortcutNames::keyboardShortcut));
}

}  // namespace
}  // namespace corvane::pipeline
