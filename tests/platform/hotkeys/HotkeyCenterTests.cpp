/*
 * Runs a HotkeyCenter against a fake keyboard and an in-memory store, so that what it grabs,
 * stores and calls can be read back. A combination set on a name goes to the store, and is grabbed
 * from the keyboard once the name is live: it has a combination and a handler, is itself enabled,
 * and the global switch is on. Presses on the fake keyboard travel back through the center to the
 * handlers. Most of the tests change one of those conditions and look at the grabs or at the
 * handler calls that follow.
 */
#include "platform/hotkeys/HotkeyCenter.h"
#include "platform/hotkeys/ShortcutText.h"
#include "platform/foundation/Log.h"
#include "tests/support/CaseName.h"
#include "tests/support/FakeKeyGrabber.h"
#include "tests/support/InMemoryShortcutStore.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace platform::hotkeys {
namespace {

using Strings = std::vector<std::string>;

// The raw value is also part of the store's key: this name is kept under
// "KeyboardShortcuts_capture".
constexpr ShortcutName kCapture{"capture"};
constexpr ShortcutName kSpeech{"speech"};
constexpr Shortcut kCtrlShift2{XKB_KEY_2, Shortcut::control | Shortcut::shift};
constexpr Shortcut kCtrlS{XKB_KEY_s, Shortcut::control};
constexpr Shortcut kCtrlL{XKB_KEY_l, Shortcut::control};

// One component over a fake keyboard and an in-memory store; `heard` lists the handler
// calls as "down capture", "up speech".
class Center : public ::testing::Test {
protected:
    // Adding a handler is what makes an enabled name with a combination live, so calling this can
    // grab keys at once. The name is captured by value because the handlers outlast this call.
    void listen(ShortcutName name) {
        center_->onKeyDown(name, [this, name] { heard.push_back("down " + std::string(name.rawValue())); });
        center_->onKeyUp(name, [this, name] { heard.push_back("up " + std::string(name.rawValue())); });
    }

    // Both fakes are shared with the center, so a test can still look at them after the center is
    // gone. They are declared before it because members are initialised in this order and its
    // initialiser uses them.
    std::shared_ptr<corvane::test::InMemoryShortcutStore> store_ = std::make_shared<corvane::test::InMemoryShortcutStore>();
    std::shared_ptr<corvane::test::FakeKeyGrabber> keys_ = std::make_shared<corvane::test::FakeKeyGrabber>();
    std::unique_ptr<HotkeyCenter> center_ = std::make_unique<HotkeyCenter>(store_, keys_);
    Strings heard;
};

// What the user's keys reach after a setup: each row starts with `capture` on Ctrl+Shift+2
// and `speech` on Ctrl+S, both listened to, everything enabled.
struct KeyCase {
    const char* name;
    // Runs after both names are live, so a row changes combinations that are already grabbed.
    std::function<void(HotkeyCenter&)> setup;
    std::function<void(corvane::test::FakeKeyGrabber&)> keys;
    // The expected calls in their exact order; an empty list means that no handler may run.
    Strings heard;
};

class WhatTheKeysReach : public Center, public ::testing::WithParamInterface<KeyCase> {};

TEST_P(WhatTheKeysReach, OnlyLiveNamesHearTheirKeysOncePerPress) {
    center_->setShortcut(kCapture, kCtrlShift2);
    center_->setShortcut(kSpeech, kCtrlS);
    listen(kCapture);
    listen(kSpeech);
    GetParam().setup(*center_);
    GetParam().keys(*keys_);
    EXPECT_EQ(heard, GetParam().heard);
}

const auto nothing = [](HotkeyCenter&) {};
// Enabling and disabling take a group of names, so a single name is passed as a group of one.
const std::array<ShortcutName, 1> capture{kCapture};
const std::array<ShortcutName, 1> speech{kSpeech};

// Where two names share a combination, both hear the press before either hears the release.
INSTANTIATE_TEST_SUITE_P(
    Rows, WhatTheKeysReach,
    ::testing::Values(
        KeyCase{"PressThenReleaseGivesKeyDownThenKeyUp", nothing,
                [](auto& keys) { keys.press(kCtrlShift2);
                    keys.release(kCtrlShift2); },
                {"down capture", "up capture"}},
        KeyCase{"HoldingTheKeysDownGivesOneKeyDown", nothing,
                [](auto& keys) {
                    // A held key repeats as further presses with no release between them: five
                    // presses here must give one key-down.
                    for (int repeat = 0; repeat < 5; ++repeat) keys.press(kCtrlS);
                    keys.release(kCtrlS);
                },
                {"down speech", "up speech"}},
        KeyCase{"AReleaseWithoutItsPressIsNoKeyUp", nothing, [](auto& keys) { keys.release(kCtrlS); }, {}},
        KeyCase{"ADisabledNameHearsNothing", [](HotkeyCenter& center) { center.disable(speech); },
                [](auto& keys) { keys.tap(kCtrlS);
                    keys.tap(kCtrlShift2); }, {"down capture", "up capture"}},
        KeyCase{"AReenabledNameHearsAgain",
                [](HotkeyCenter& center) {
                    center.disable(speech);
                    center.enable(speech);
                },
                [](auto& keys) { keys.tap(kCtrlS); }, {"down speech", "up speech"}},
        KeyCase{"TheGlobalSwitchOffSilencesEveryName", [](HotkeyCenter& center) { center.setEnabled(false); },
                [](auto& keys) { keys.tap(kCtrlS);
                    keys.tap(kCtrlShift2); }, {}},
        KeyCase{"TheGlobalSwitchBackOnRestoresEachNamesOwnState",
                [](HotkeyCenter& center) {
                    // The name's own switch is kept apart from the global one: turning everything
                    // off and on again must not enable `speech`.
                    center.disable(speech);
                    center.setEnabled(false);
                    center.setEnabled(true);
                },
                [](auto& keys) { keys.tap(kCtrlS);
                    keys.tap(kCtrlShift2); }, {"down capture", "up capture"}},
        KeyCase{"ARemovedCombinationHearsNothing", [](HotkeyCenter& center) { center.setShortcut(kSpeech, std::nullopt); },
                [](auto& keys) { keys.tap(kCtrlS); }, {}},
        KeyCase{"AChangedCombinationIsHeardOnlyOnItsNewKeys",
                [](HotkeyCenter& center) { center.setShortcut(kSpeech, kCtrlL); },
                [](auto& keys) { keys.tap(kCtrlS);
                    // Both combinations are tapped and only one pair of calls is expected, which
                    // shows that the old keys were let go as well as the new ones taken.
                    keys.tap(kCtrlL); }, {"down speech", "up speech"}},
        KeyCase{"TwoNamesOnOneCombinationBothHearIt",
                [](HotkeyCenter& center) { center.setShortcut(kSpeech, kCtrlShift2); },
                [](auto& keys) { keys.tap(kCtrlShift2); },
                {"down capture", "down speech", "up capture", "up speech"}},
        KeyCase{"DisablingOneOfTwoNamesOnACombinationKeepsTheOther",
                [](HotkeyCenter& center) {
                    center.setShortcut(kSpeech, kCtrlShift2);
                    center.disable(capture);
                },
                [](auto& keys) { keys.tap(kCtrlShift2); }, {"down speech", "up speech"}},
        KeyCase{"PressingAgainAfterAReleaseIsANewKeyDown", nothing,
                [](auto& keys) {
                    keys.press(kCtrlS);
                    keys.release(kCtrlS);
                    // The last press is never released, so the expected list ends with a key-down.
                    keys.press(kCtrlS);
                },
                {"down speech", "up speech", "down speech"}}),
    corvane::test::CaseName{});

TEST_F(Center, OnlyLiveNamesTakeTheirCombinationFromOtherPrograms) {
    center_->setShortcut(kCapture, kCtrlShift2);
    EXPECT_TRUE(keys_->calls.empty()) << "nothing listens yet";
    // One handler of either kind is enough to take the combination; no key-down handler is needed.
    center_->onKeyUp(kCapture, [] {});
    EXPECT_EQ(keys_->calls, Strings{"grab Ctrl+Shift+2"});
    center_->disable(capture);
    // Repeating a switch must not reach the keyboard. Of the five switch calls here only three
    // change whether the name is live, giving ungrab, grab, ungrab after the first grab.
    center_->disable(capture);
    center_->enable(capture);
    center_->setEnabled(false);
    center_->setEnabled(false);
    EXPECT_EQ(keys_->calls, (Strings{"grab Ctrl+Shift+2", "ungrab Ctrl+Shift+2", "grab Ctrl+Shift+2",
                                     "ungrab Ctrl+Shift+2"}));
    EXPECT_TRUE(keys_->held.empty());
}

TEST_F(Center, ACombinationSharedByTwoNamesIsTakenOnceAndGivenBackWithTheLast) {
    center_->setShortcut(kCapture, kCtrlS);
    center_->setShortcut(kSpeech, kCtrlS);
    listen(kCapture);
    listen(kSpeech);
    // `speech` still needs the combination, so this must not ungrab it; only the later disabling
    // of the last live name does.
    center_->disable(capture);
    EXPECT_EQ(keys_->calls, Strings{"grab Ctrl+s"});
    center_->disable(speech);
    EXPECT_EQ(keys_->calls, (Strings{"grab Ctrl+s", "ungrab Ctrl+s"}));
}

TEST_F(Center, GoingAwayGivesEveryCombinationBack) {
    center_->setShortcut(kCapture, kCtrlShift2);
    center_->setShortcut(kSpeech, kCtrlS);
    listen(kCapture);
    listen(kSpeech);
    // Destroying the center must ungrab everything it holds. The fixture's own pointer keeps the
    // fake keyboard alive for the checks below.
    center_.reset();
    EXPECT_TRUE(keys_->held.empty());
    EXPECT_FALSE(keys_->press(kCtrlS));
}

TEST_F(Center, ADefaultIsStoredOnlyWhenNothingIsStored) {
    center_->setDefaultShortcut(kCapture, kCtrlShift2);
    EXPECT_EQ(store_->texts.at("KeyboardShortcuts_capture"), "Ctrl+Shift+2");
    EXPECT_EQ(center_->shortcut(kCapture), kCtrlShift2);

    center_->setShortcut(kCapture, kCtrlL);
    center_->setDefaultShortcut(kCapture, kCtrlShift2);  // the next launch
    EXPECT_EQ(center_->shortcut(kCapture), kCtrlL);

    // Removing a combination has to leave a trace in the store. Were the entry simply absent, the
    // next default would look like the first one and bring the combination back.
    center_->setShortcut(kCapture, std::nullopt);
    // A second center over the same store stands for a restart: it can know of the removal only
    // from what was stored.
    HotkeyCenter nextLaunch(store_, keys_);
    nextLaunch.setDefaultShortcut(kCapture, kCtrlShift2);
    EXPECT_EQ(nextLaunch.shortcut(kCapture), std::nullopt) << "a default the user removed is not restored";
}

TEST_F(Center, AStoredTextThatDoesNotReadAsACombinationIsNoCombinationAndIsKept) {
    // Unreadable text still counts as something stored, so the default neither replaces it nor
    // takes effect.
    store_->texts["KeyboardShortcuts_capture"] = "Ctrl+NoSuchKey";
    center_->setDefaultShortcut(kCapture, kCtrlShift2);
    EXPECT_EQ(center_->shortcut(kCapture), std::nullopt);
    EXPECT_EQ(store_->texts.at("KeyboardShortcuts_capture"), "Ctrl+NoSuchKey");
}

TEST_F(Center, ACombinationAnotherProgramHoldsIsReportedLoggedAndTriedAgainAtTheNextEnable) {
    platform::LogCapture log;
    // From here on the fake refuses this combination, as if another program had grabbed it.
    keys_->refusals[kCtrlS] = GrabError::taken;
    center_->setShortcut(kSpeech, kCtrlS);
    // This adds two handlers to the name, yet the refusal may be logged only once.
    listen(kSpeech);
    EXPECT_EQ(center_->grabFailure(kSpeech), GrabError::taken);
    // Live means that the name wants its keys, not that it has them, so a refused grab leaves it
    // live and is reported separately.
    EXPECT_TRUE(center_->isLive(kSpeech));
    ASSERT_EQ(log.entries().size(), 1U);
    EXPECT_EQ(log.entries()[0].redacted(),
              "Global shortcut speech (Ctrl+s) is not available: another program holds it");

    center_->disable(speech);
    EXPECT_EQ(center_->grabFailure(kSpeech), std::nullopt) << "not live, so nothing is missing";
    keys_->refusals.clear();  // the other program let go
    // Becoming live again is what starts the new attempt; its success must also clear the reported
    // failure.
    center_->enable(speech);
    EXPECT_EQ(center_->grabFailure(kSpeech), std::nullopt);
    EXPECT_TRUE(keys_->tap(kCtrlS));
    EXPECT_EQ(heard, (Strings{"down speech", "up speech"}));
}

TEST_F(Center, AHandlerMaySwitchNamesWhileItRuns) {
    center_->setShortcut(kCapture, kCtrlShift2);
    center_->setShortcut(kSpeech, kCtrlS);
    listen(kSpeech);
    center_->disable(speech);
    // A capture switches the capture-mode keys on; its key-up starts it.
    center_->onKeyUp(kCapture, [this] {
        // Both calls change grabs while the center is still delivering the key-up of Ctrl+Shift+2,
        // and the second gives up that very combination. Delivery has to survive this.
        center_->enable(speech);
        center_->disable(capture);
    });
    ASSERT_TRUE(keys_->tap(kCtrlShift2));
    EXPECT_TRUE(keys_->tap(kCtrlS));
    // The handler disabled `capture`, so the fake finds nobody holding its combination and answers
    // false.
    EXPECT_FALSE(keys_->press(kCtrlShift2));
    EXPECT_EQ(heard, (Strings{"down speech", "up speech"}));
}

TEST_F(Center, NameUsingFindsTheOtherHolderOfACombination) {
    center_->setShortcut(kCapture, kCtrlShift2);
    center_->setShortcut(kSpeech, kCtrlS);
    EXPECT_EQ(center_->nameUsing(kCtrlS), kSpeech);
    // The second argument is a name to leave out, so that a name does not count as being in
    // conflict with its own combination.
    EXPECT_EQ(center_->nameUsing(kCtrlS, kSpeech), std::nullopt);
    EXPECT_EQ(center_->nameUsing(kCtrlL), std::nullopt);
}

TEST_F(Center, ObserversHearEachChangeOfACombinationWhileTheirTokenIsKept) {
    Strings changes;
    auto token = center_->observeShortcuts([&](ShortcutName name) { changes.push_back(std::string(name.rawValue())); });
    center_->setDefaultShortcut(kCapture, kCtrlShift2);
    // Something is already stored for `capture`, so this default is ignored and observers hear
    // nothing.
    center_->setDefaultShortcut(kCapture, kCtrlL);  // the next launch: nothing changes
    center_->setShortcut(kSpeech, kCtrlS);
    // Setting the value a name already has is no change. Of the six calls only the first, third
    // and fifth are reported.
    center_->setShortcut(kSpeech, kCtrlS);
    center_->setShortcut(kCapture, std::nullopt);
    center_->setShortcut(kCapture, std::nullopt);
    EXPECT_EQ(changes, (Strings{"capture", "speech", "capture"})) << "only real changes";

    // Dropping the token ends the observation, so the change below leaves the count at three.
    token.reset();
    center_->setShortcut(kCapture, kCtrlL);
    EXPECT_EQ(changes.size(), 3U);
}

// A view that closes when the combination changes drops its token inside the call; a later
// observer that it took down with it must not run.
TEST_F(Center, AnObserverMayDropTokensAndChangeCombinationsWhileItRuns) {
    Strings changes;
    // Declared ahead of the observers because the first one resets both tokens from inside its own
    // call.
    std::shared_ptr<const void> first;
    std::shared_ptr<const void> second;
    first = center_->observeShortcuts([&](ShortcutName name) {
        changes.push_back("first " + std::string(name.rawValue()));
        // This drops the token of the observer that is running. It goes on to use its captures, so
        // the center must keep the callable alive until it returns.
        first.reset();
        second.reset();
        // Starts a second round of notifications inside the first. Only `third` is still
        // registered, so it hears "speech" now and "capture" when the outer round goes on, which
        // gives the order expected below.
        center_->setShortcut(kSpeech, kCtrlS);
    });
    const auto record = [&](const char* who) {
        return [&changes, who](ShortcutName name) { changes.push_back(who + (" " + std::string(name.rawValue()))); };
    };
    second = center_->observeShortcuts(record("second"));
    const auto third = center_->observeShortcuts(record("third"));
    center_->setShortcut(kCapture, kCtrlL);
    EXPECT_EQ(changes, (Strings{"first capture", "third speech", "third capture"}));
    EXPECT_EQ(center_->shortcut(kSpeech), kCtrlS);
}

}  // namespace
}  // namespace platform::hotkeys
