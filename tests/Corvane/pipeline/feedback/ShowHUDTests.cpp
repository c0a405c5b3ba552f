/*
 * Checks the two ways to show a HUD and the look they share. showHUD() may be called from any
 * thread and only queues the work for the main executor, while presentHUD() opens the window at
 * once. The fixture installs a manual executor, so a test decides when the queued work runs.
 */
#include "Corvane/pipeline/feedback/ShowHUD.h"
#include "platform/desktop/HUDWindowController.h"
#include "platform/foundation/ManualExecutor.h"
#include "tests/support/HUDFixtures.h"

#include <QGuiApplication>
#include <QScreen>

#include <gtest/gtest.h>

#include <thread>

namespace corvane::pipeline {
namespace {

using platform::desktop::HUDWindowController;
using test::hudLabelOf;
using test::openHUDWindows;

class ShowHUD : public test::HUDTest {
protected:
    // The order of these members matters: the executor is built on the clock, and the installation
    // on the executor. They are destroyed in reverse, so the installation ends while the other two
    // still exist.
    platform::ManualClock clock_;
    std::shared_ptr<platform::ManualExecutor> executor_ = std::make_shared<platform::ManualExecutor>(clock_);
    platform::ScopedMainExecutor installed_{executor_};
};

TEST_F(ShowHUD, ShowsNothingUntilTheMainLoopTakesItsNextTurn) {
    showHUD(QStringLiteral("Copied to Clipboard"), QStringLiteral("👍"), 180);
    EXPECT_TRUE(openHUDWindows().isEmpty());

    EXPECT_EQ(executor_->runUntilIdle(), 1U);
    auto windows = openHUDWindows();
    ASSERT_EQ(windows.size(), 1);
    EXPECT_TRUE(windows[0]->isVisible());
    EXPECT_EQ(hudLabelOf(windows[0]), QStringLiteral("Copied to Clipboard"));
}

TEST_F(ShowHUD, CallsFromOtherThreadsAreShownOnTheMainThreadEachInItsOwnWindow) {
    std::thread first([] { showHUD(QStringLiteral("Failed"), QStringLiteral("👎"), 180); });
    std::thread second([] { showHUD(QStringLiteral("Canceled"), QStringLiteral("❌"), 180); });
    first.join();
    second.join();
    // Both threads have been joined, so both calls are already queued; no window is open because
    // nothing has run the executor yet.
    EXPECT_TRUE(openHUDWindows().isEmpty());

    executor_->runUntilIdle();
    QStringList labels;
    for (auto* window : openHUDWindows()) labels << hudLabelOf(window);
    // Either thread may have queued its HUD first, so the labels are sorted before they are
    // compared.
    labels.sort();
    EXPECT_EQ(labels, (QStringList{QStringLiteral("Canceled"), QStringLiteral("Failed")}));
}

TEST_F(ShowHUD, PresentsAStandardHUDLowInTheMiddleOfTheMainScreen) {
    presentHUD(QStringLiteral("No Text Detected"), QStringLiteral("🚫"), 180);
    auto windows = openHUDWindows();
    ASSERT_EQ(windows.size(), 1);
    EXPECT_EQ(windows[0]->size(), QSize(250, 180));
    const QRect screen = QGuiApplication::primaryScreen()->geometry();
    // The expected place comes from windowOrigin() itself, so this checks that the full geometry
    // of the primary screen and the final window size are used, not the formula.
    EXPECT_EQ(windows[0]->pos(), HUDWindowController::windowOrigin(screen, QSize(250, 180)));
}

TEST(StandardHUDOptions, AreTheLookOfEveryOutcomeNotice) {
    auto options = standardHUDOptions(QStringLiteral("Keep Line Breaks"), QStringLiteral("ON"), 180);
    EXPECT_EQ(options.radius, 15);
    EXPECT_EQ(options.width, 250);
    EXPECT_EQ(options.height, 180);
    EXPECT_EQ(options.material, platform::desktop::VisualEffectMaterial::popover);
    EXPECT_EQ(options.edgeInsets, QMargins(50, 50, 50, 50));
    EXPECT_EQ(options.labelText, QStringLiteral("Keep Line Breaks"));
    EXPECT_EQ(options.emojiText, QStringLiteral("ON"));
    EXPECT_FALSE(options.showsProgress);
    EXPECT_TRUE(options.detailText.isEmpty());
    EXPECT_EQ(kHUDFadeDuration, std::chrono::seconds(2));
}

}  // namespace
}  // namespace corvane::pipeline
