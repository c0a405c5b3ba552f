/*
 * Checks how empty readings build up to the alert about Screen Recording permissions.
 * handleNoTextDetected() keeps its count in the settings: the first two readings show a HUD, and
 * the next brings the alert in its place. A delivered text sets the count back, and the button
 * chosen in the alert decides whether the settings page opens and the program quits.
 */
#include "Corvane/pipeline/delivery/DeliverRecognizedText.h"
#include "Corvane/pipeline/delivery/NoTextDetected.h"
#include "Corvane/pipeline/settings/SettingsKeys.h"
#include "tests/support/pipeline/DesktopFixture.h"

#include <gtest/gtest.h>

namespace corvane::pipeline {
namespace {

using platform::desktop::alertFirstButtonReturn;
using platform::desktop::alertSecondButtonReturn;

const QString kScreenCapturePane =
    QStringLiteral("x-apple.systempreferences:com.apple.preference.security?Privacy_ScreenCapture");

class NoText : public test::DesktopTest {
protected:
    // One empty reading; returns the HUD labels and the number of alerts it brought.
    std::pair<QStringList, std::size_t> emptyReading() {
        const auto alertsBefore = desktop_.alerts->shown.size();
        // HUDs left from earlier readings are closed so that the labels belong to this one alone.
        for (auto* window : test::openHUDWindows()) window->close();
        handleNoTextDetected();
        // The labels are collected before the alerts are counted, because the alert comes up only
        // when the main loop turns, after handleNoTextDetected() has returned.
        auto labels = hudLabels();
        return {labels, desktop_.alerts->shown.size() - alertsBefore};
    }
};

TEST_F(NoText, TwoEmptyReadingsInARowSaySoAndTheThirdBringsTheTroubleshootingAlert) {
    // The first button is Cancel, so the alert neither quits the program nor opens a settings
    // page.
    desktop_.alerts->responses = {alertFirstButtonReturn};
    EXPECT_EQ(emptyReading(), std::make_pair(QStringList{"No Text Detected"}, std::size_t{0}));
    EXPECT_EQ(emptyReading(), std::make_pair(QStringList{"No Text Detected"}, std::size_t{0}));
    EXPECT_EQ(emptyReading(), std::make_pair(QStringList{}, std::size_t{1}));
    // The count goes 0, 1, 2 and stays at 2 when the alert comes, so a further empty reading would
    // bring the alert again.
    EXPECT_EQ(SettingsKeys::textNoDetectedCount().value(), 2);
    EXPECT_EQ(announcements(), (QStringList{"No Text Detected", "No Text Detected"}));
    EXPECT_EQ(desktop_.terminations, 0);
    EXPECT_TRUE(desktop_.workspace->settingsPanes.isEmpty());
}

TEST_F(NoText, TheAlertWaitsForTheMainLoopAndTheCountSurvivesARelaunch) {
    SettingsKeys::textNoDetectedCount().set(2);  // as left by the last session
    handleNoTextDetected();
    EXPECT_TRUE(desktop_.alerts->shown.empty());
    executor_->runUntilIdle();
    ASSERT_EQ(desktop_.alerts->shown.size(), 1U);
    const auto& alert = desktop_.alerts->shown[0];
    EXPECT_EQ(alert.buttons, (QStringList{"Cancel", "Open System Settings"}));
    EXPECT_EQ(alert.style, platform::desktop::AlertStyle::critical);
    EXPECT_EQ(alert.messageText, QStringLiteral("There is an issue with Corvane's Screen Recording permissions that is "
                                                "causing the 'No Text Detected' error. Please follow the steps below "
                                                "to fix it:"));
    EXPECT_EQ(alert.informativeText.split(u'\n').size(), 4);
    EXPECT_TRUE(alert.informativeText.endsWith(QStringLiteral("4. Restart your Mac.")));
}

TEST_F(NoText, ADeliveredTextStartsTheCountAgain) {
    handleNoTextDetected();
    handleNoTextDetected();
    // The count stands at 2 here; without the reset by this delivery, the very next empty reading
    // would bring the alert instead of the third.
    TextRecognition::deliverRecognizedText(QStringLiteral("found"));
    EXPECT_EQ(emptyReading().second, 0U);
    EXPECT_EQ(emptyReading().second, 0U);
    EXPECT_EQ(emptyReading().second, 1U);
}

TEST_F(NoText, OpeningTheSettingsFromTheAlertOpensTheScreenPageAndQuits) {
    desktop_.alerts->responses = {alertSecondButtonReturn};
    // Called directly, the alert is answered before the call returns, with no turn of the main
    // loop.
    presentScreenRecordingTroubleshooting();
    EXPECT_EQ(desktop_.workspace->settingsPanes, QStringList{kScreenCapturePane});
    EXPECT_EQ(desktop_.terminations, 1);
    EXPECT_TRUE(desktop_.workspace->opened.isEmpty());
}

}  // namespace
}  // namespace corvane::pipeline
