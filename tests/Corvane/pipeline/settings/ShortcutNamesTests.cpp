/*
 * Checks the names under which shortcuts are stored and the switch that turns the capture-mode
 * shortcuts on and off together. The names are compared with literals. The switch runs against a
 * real HotkeyCenter whose store is in memory and whose key grabber is a fake, so a test can read
 * the grabs from the grabber's call list and the handlers that ran from acted_. The fixture leaves
 * the shortcuts registered but disabled, and the tests switch them from there.
 */
#include "Corvane/pipeline/settings/ShortcutNames.h"
#include "platform/hotkeys/HotkeyCenter.h"
#include "tests/support/FakeKeyGrabber.h"
#include "tests/support/InMemoryShortcutStore.h"

#include <gtest/gtest.h>

#include <array>
#include <memory>
#include <string>
#include <vector>

namespace corvane::pipeline {
namespace {

using platform::hotkeys::ShortcutName;
using platform::hotkeys::Shortcut;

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
    // The expected strings are spelled out, not derived from the constants, so a changed spelling
    // fails here, including a tidied "Brakes" or "Snortcut".
    for (const auto& testCase : cases) EXPECT_EQ(testCase.name.rawValue(), testCase.expected);
}

// The real component over a keyboard without a display: the three capture-mode names on
// Ctrl+S, Ctrl+L and Ctrl+H, each listened to on key-down, switched off as at registration.
class CaptureModeSwitch : public ::testing::Test {
protected:
    CaptureModeSwitch() {
        const std::array<std::uint32_t, 3> keys{XKB_KEY_s, XKB_KEY_l, XKB_KEY_h};
        // Key and name are paired by index: Ctrl+S goes to textToSpeechShortcut, Ctrl+L to
        // keepLineBrakesShortcut and Ctrl+H to keepHistoryShortcut. Reordering
        // captureModeShortcuts changes the pairs and breaks the expectations below.
        for (std::size_t index = 0; index < captureModeShortcuts.size(); ++index) {
            const auto name = captureModeShortcuts[index];
            hotkeys_.setShortcut(name, Shortcut{keys[index], Shortcut::control});
            hotkeys_.onKeyDown(name, [this, name] { acted_.emplace_back(name.rawValue()); });
        }
        forEachCaptureModeShortcut([&](std::span<const ShortcutName> names) { hotkeys_.disable(names); });
        // Drops whatever registration and the disabling recorded, so a test compares the calls of
        // its own switching alone.
        keys_->calls.clear();
    }

    // Taps the keys whether or not they are grabbed at the moment; acted_ then tells which
    // handlers the tap reached.
    void pressAll() {
        for (const auto key : std::array<std::uint32_t, 3>{XKB_KEY_s, XKB_KEY_l, XKB_KEY_h}) {
            keys_->tap(Shortcut{key, Shortcut::control});
        }
    }

    std::shared_ptr<test::FakeKeyGrabber> keys_ = std::make_shared<test::FakeKeyGrabber>();
    // Built from keys_, which therefore has to be declared first: members are initialized in
    // declaration order.
    platform::hotkeys::HotkeyCenter hotkeys_{std::make_shared<test::InMemoryShortcutStore>(), keys_};
    std::vector<std::string> acted_;
};

TEST_F(CaptureModeSwitch, GoesOneNameAtATimeInOrder) {
    setCaptureModeShortcutsEnabled(hotkeys_, true);
    EXPECT_EQ(keys_->calls, (std::vector<std::string>{"grab Ctrl+s", "grab Ctrl+l", "grab Ctrl+h"}));
    keys_->calls.clear();
    setCaptureModeShortcutsEnabled(hotkeys_, false);
    EXPECT_EQ(keys_->calls, (std::vector<std::string>{"ungrab Ctrl+s", "ungrab Ctrl+l", "ungrab Ctrl+h"}));
}

TEST_F(CaptureModeSwitch, KeysActOnlyWhileASelectionRuns) {
    pressAll();
    EXPECT_TRUE(acted_.empty());

    setCaptureModeShortcutsEnabled(hotkeys_, true);  // the screenshot tool runs
    pressAll();
    EXPECT_EQ(acted_, (std::vector<std::string>{"textToSpeechShortcut", "keepLineBrakesShortcut", "keepHistoryShortcut"}));

    setCaptureModeShortcutsEnabled(hotkeys_, false);  // it ended, or failed to start
    // Forgets the three presses made while the shortcuts were on; otherwise the check for
    // emptiness would see them.
    acted_.clear();
    pressAll();
    EXPECT_TRUE(acted_.empty());
    for (const auto name : captureModeShortcuts) EXPECT_FALSE(hotkeys_.isEnabled(name));
    // This name was given no key here and is outside the switched group, so it still reports
    // enabled: the switch leaves other names alone.
    EXPECT_TRUE(hotkeys_.isEnabled(ShortcutNames::keyboardShortcut));
}

}  // namespace
}  // namespace corvane::pipeline
