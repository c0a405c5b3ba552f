#include "Corvane/pipeline/recovery/RestartApplication.h"

#include "Corvane/pipeline/recovery/RelaunchControls.h"
#include "platform/foundation/PosixError.h"
#include "platform/hotkeys/HotkeyCenter.h"
#include "tests/Corvane/pipeline/recovery/FailureAlertFixture.h"
#include "tests/support/CaseName.h"
#include "tests/support/FakeKeyGrabber.h"
#include "tests/support/InMemoryShortcutStore.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <optional>
#include <span>
#include <stdexcept>
#include <string>
#include <vector>

namespace corvane::pipeline::TextRecognition {
namespace {

using namespace corvane::test;
using platform::desktop::alertFirstButtonReturn;
using platform::desktop::alertSecondButtonReturn;

// The status item's button as the shell shows it; none when the shell has no button.
struct StatusButton {
    std::optional<bool> enabled;
    // Holds every value set, repeated ones included, so that a restore which changes nothing is
    // still visible.
    std::vector<bool> changes;
};

class RestartApplication : public FailureAlertTest {
protected:
    using Strings = std::vector<std::string>;

    // Sets up one working shortcut, which the fake grabber logs as "Ctrl+2". The log is emptied at
    // the end so that the tests see just the grabs and ungrabs they cause themselves.
    RestartApplication() {
        const platform::hotkeys::ShortcutName name = "captureTextShortcut";
        hotkeys_.setShortcut(name, platform::hotkeys::Shortcut{XKB_KEY_2, platform::hotkeys::Shortcut::control});
        hotkeys_.onKeyDown(name, [] {});
        keys_->calls.clear();
    }

    // Not part of the constructor, because some tests run without controls and others set the
    // starting state first. The controls refer to this fixture's members; the base class drops
    // them again in its destructor.
    void registerControls() {
        setRelaunchControls({
            .hotkeys = &hotkeys_,
            .statusButtonEnabled = [this] { return button_.enabled; },
            .setStatusButtonEnabled =
                [this](bool enabled) {
                    button_.changes.push_back(enabled);
                    button_.enabled = enabled;
                },
        });
    }

    // Starts a relaunch and lets it begin.
    void relaunch(bool clearCache) {
        restartApplication(clearCache);
        executor_->runUntilIdle();
    }

    void failRelaunch(std::size_t index = 0) {
        // Failed relaunches stay in the list, so a test with several of them has to pass the
        // index. at() throws if no relaunch was recorded there.
        relaunches_.at(index).onFailure(platform::posixError(EAGAIN));
    }

    // Must be declared before hotkeys_, whose initializer uses it.
    std::shared_ptr<FakeKeyGrabber> keys_ = std::make_shared<FakeKeyGrabber>();
    platform::hotkeys::HotkeyCenter hotkeys_{std::make_shared<InMemoryShortcutStore>(), keys_};
    StatusButton button_{true, {}};
};

TEST_F(RestartApplication, SwitchesTheControlsOffAtOnceAndRelaunchesOnALaterTurn) {
    registerControls();
    // Called directly and not through relaunch(), which would run the executor and hide the state
    // between the two steps.
    restartApplication(true);

    EXPECT_TRUE(isRestarting());
    EXPECT_FALSE(hotkeys_.isEnabled());
    // Given back before the new instance starts, so that it can take them.
    EXPECT_EQ(keys_->calls, Strings{"ungrab Ctrl+2"});
    EXPECT_EQ(button_.enabled, false);
    EXPECT_TRUE(relaunches_.empty());

    executor_->runUntilIdle();
    ASSERT_EQ(relaunches_.size(), 1U);
    EXPECT_TRUE(relaunches_.front().resetCache);
    EXPECT_TRUE(desktop_.alerts->shown.empty());
}

TEST_F(RestartApplication, OneRelaunchAtATime) {
    registerControls();
    relaunch(false);
    // Ignored while the first is in progress: no second request, and the button is not switched
    // off again.
    relaunch(true);
    EXPECT_EQ(relaunches_.size(), 1U);
    EXPECT_EQ(button_.changes, std::vector<bool>{false});

    // After a failed one, the next may start.
    desktop_.alerts->responses = {alertFirstButtonReturn};
    // The failure ends the restart in progress, and that lets the next request through.
    failRelaunch();
    relaunch(true);
    ASSERT_EQ(relaunches_.size(), 2U);
    EXPECT_TRUE(relaunches_.back().resetCache);
}

struct ControlsCase {
    const char* name;
    bool hotkeysOn;
    std::optional<bool> buttonEnabled;
    std::vector<bool> buttonChanges;  // over the relaunch and its failure
};

void PrintTo(const ControlsCase& row, std::ostream* out) { *out << row.name; }

class FailedRelaunch : public RestartApplication, public ::testing::WithParamInterface<ControlsCase> {};

TEST_P(FailedRelaunch, PutsTheShortcutSwitchAndTheStatusButtonBackAsTheyWere) {
    const auto& row = GetParam();
    hotkeys_.setEnabled(row.hotkeysOn);
    // Emptied after setEnabled(), which may ungrab the key itself and would otherwise show up in
    // the expected calls.
    keys_->calls.clear();
    button_.enabled = row.buttonEnabled;
    registerControls();
    // Starts as the opposite of what is expected, so the check fails if the alert hook never runs.
    bool restartingWhileAlertUp = true;
    std::optional<bool> hotkeysWhileAlertUp;
    desktop_.alerts->whileShown = [&](const auto&) {
        restartingWhileAlertUp = isRestarting();
        hotkeysWhileAlertUp = hotkeys_.isEnabled();
    };

    relaunch(false);
    EXPECT_FALSE(hotkeys_.isEnabled());
    failRelaunch();

    EXPECT_EQ(hotkeys_.isEnabled(), row.hotkeysOn);
    // With the shortcuts off from the start there is nothing to give back or to take again, so the
    // grabber sees no calls.
    EXPECT_EQ(keys_->calls, (row.hotkeysOn ? Strings{"ungrab Ctrl+2", "grab Ctrl+2"} : Strings{}));
    EXPECT_EQ(button_.enabled, row.buttonEnabled);
    EXPECT_EQ(button_.changes, row.buttonChanges);
    EXPECT_FALSE(isRestarting());
    // The controls are back before the alert asks anything.
    EXPECT_FALSE(restartingWhileAlertUp);
    EXPECT_EQ(hotkeysWhileAlertUp, row.hotkeysOn);
}

// In the second row the button gets false twice, once to switch it off and once to restore its
// earlier state. Without a button the setter is not called at all.
INSTANTIATE_TEST_SUITE_P(
    Controls, FailedRelaunch,
    ::testing::Values(ControlsCase{"ShortcutsOnButtonEnabled", true, true, {false, true}},
                      ControlsCase{"ShortcutsOffButtonDisabled", false, false, {false, false}},
                      ControlsCase{"NoStatusButton", true, std::nullopt, {}}),
    CaseName{});

TEST_F(RestartApplication, AFailedRelaunchWithoutControlsStillTellsTheUser) {
    relaunch(false);
    failRelaunch();
    EXPECT_EQ(alertMessages(), QStringList{QStringLiteral("Couldn’t Restart Corvane")});
    EXPECT_FALSE(isRestarting());
}

TEST_F(RestartApplication, AFailedPlainRelaunchOffersToQuit) {
    for (const auto& [response, terminations] : {std::pair{alertFirstButtonReturn, 0}, {alertSecondButtonReturn, 1}}) {
        desktop_.alerts->responses = {response};
        relaunch(false);
        // The list grows over the loop: index 0 in the first pass, 1 in the second. The count of
        // terminations adds up as well, from 0 after OK to 1 after Quit Corvane.
        failRelaunch(relaunches_.size() - 1);
        EXPECT_EQ(desktop_.terminations, terminations) << response;
    }
    ASSERT_EQ(desktop_.alerts->shown.size(), 2U);
    const auto& alert = desktop_.alerts->shown.front();
    EXPECT_EQ(alert.messageText, QStringLiteral("Couldn’t Restart Corvane"));
    EXPECT_EQ(alert.informativeText, QStringLiteral("Please quit Corvane and open it again from Applications."));
    EXPECT_EQ(alert.buttons, (QStringList{QStringLiteral("OK"), QStringLiteral("Quit Corvane")}));
    EXPECT_FALSE(alert.stayOpenButton.has_value());
}

TEST_F(RestartApplication, AFailedRelaunchThatWasToClearTheCacheSaysTheCacheWasNotCleared) {
    // In this alert the second button is Continue, not Quit Corvane as in the plain one, so the
    // same answer must not terminate the program.
    desktop_.alerts->responses = {alertSecondButtonReturn};
    relaunch(true);
    failRelaunch();
    EXPECT_EQ(alertMessages(), QStringList{QStringLiteral("Couldn’t Clear Recognition Cache")});
    EXPECT_EQ(desktop_.terminations, 0);
}

TEST_F(RestartApplication, UntilTheProgramsRelaunchIsInstalledARelaunchFailsAndSaysSo) {
    registerControls();
    // Removes the recorder that the fixture installed. The request then fails on its own when the
    // executor reaches it.
    setRelauncher({});
    desktop_.alerts->responses = {alertSecondButtonReturn};
    relaunch(true);
    EXPECT_TRUE(hotkeys_.isEnabled());
    EXPECT_EQ(button_.enabled, true);
    EXPECT_FALSE(isRestarting());
    EXPECT_EQ(alertMessages(), QStringList{QStringLiteral("Couldn’t Clear Recognition Cache")});
}

TEST_F(RestartApplication, ARelaunchThatThrowsCountsAsFailed) {
    registerControls();
    // Throws during the executor turn instead of calling the failure callback; the controls and
    // the alert have to end up the same.
    setRelauncher([](bool, const auto&) { throw std::runtime_error("no process slot"); });
    desktop_.alerts->responses = {alertFirstButtonReturn};
    relaunch(false);
    EXPECT_TRUE(hotkeys_.isEnabled());
    EXPECT_EQ(button_.enabled, true);
    EXPECT_FALSE(isRestarting());
    EXPECT_EQ(alertMessages(), QStringList{QStringLiteral("Couldn’t Restart Corvane")});
}

}  // namespace
}  // namespace corvane::pipeline::TextRecognition
