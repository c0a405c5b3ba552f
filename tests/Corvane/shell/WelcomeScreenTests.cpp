/*
 * Checks when the welcome window and the tray popover appear, and where. Each test drives a real
 * WelcomeScreen through its launch, menu and close calls, then looks at the resulting widgets and
 * the stored first-launch flag. A first launch clears the flag and makes the popover hidden;
 * closing the window then shows it, provided a status item exists. Opening the menu hides the
 * popover but keeps the object, so a later close in the same run can show it again.
 */
#include "Corvane/pipeline/SettingsKeys.h"
#include "Corvane/shell/CustomButton.h"
#include "Corvane/shell/MenubarNotificationController.h"
#include "Corvane/shell/MenubarPopover.h"
#include "Corvane/shell/StatusItem.h"
#include "Corvane/shell/WelcomeButton.h"
#include "Corvane/shell/WelcomeScreen.h"
#include "Corvane/shell/WelcomeWindowController.h"
#include "tests/Corvane/pipeline/DesktopFixture.h"
#include "tests/support/CaseName.h"

#include <QApplication>
#include <QMenu>
#include <QScreen>

#include <gtest/gtest.h>

#include <optional>

namespace corvane::shell {
namespace {

using pipeline::SettingsKeys;

// QRect's right and bottom edges are inclusive: this one ends at x 403 and y 23, and its centre x
// is 391.
const QRect kTrayIcon(380, 0, 24, 24);

// The welcome screen of one run of the program, its settings in memory and the tray icon at
// kTrayIcon unless a test says otherwise.
class WelcomeScreenTest : public test::DesktopTest {
protected:
    WelcomeScreenTest() {
        // The callback reads the member at the time of the call, so a test can change
        // statusItemGeometry_ after construction and before the window closes.
        screen_.setStatusItemGeometry([this] { return statusItemGeometry_; });
    }

    // Looked up afresh on each call because runWelcomeScreen() replaces the controller; a pointer
    // kept across that call may dangle.
    QWidget* welcomeWindow() { return screen_.welcomeWindowController().welcomeWindow(); }
    WelcomeButton* gotIt() { return welcomeWindow()->findChild<WelcomeButton*>(); }
    // In a later run no popover is ever made, so a null one counts as not shown.
    bool popoverShown() const { return screen_.menubarPopover() != nullptr && screen_.menubarPopover()->isShown(); }

    // Resetting drops the stored value, so the flag falls back to its default and the launch
    // counts as the first.
    void launchForTheFirstTime() {
        SettingsKeys::isFirstTimeLaunch().reset();
        screen_.showWelcomeIfFirstLaunch();
    }

    // Three cases: a real rectangle is the icon's place, an empty one is an icon whose place is
    // unknown, and nullopt is no status item at all. Declared before screen_, so it outlives the
    // callback's holder.
    std::optional<QRect> statusItemGeometry_ = kTrayIcon;
    WelcomeScreen screen_;
};

TEST_F(WelcomeScreenTest, TheFirstLaunchShowsTheWindowInFrontAndIsOverAtOnce) {
    launchForTheFirstTime();
    ASSERT_TRUE(welcomeWindow()->isVisible());
    EXPECT_FALSE(SettingsKeys::isFirstTimeLaunch().value()) << "even with the window still open";
    EXPECT_EQ(welcomeWindow()->palette().color(QPalette::Window), QColor(Qt::white));
    ASSERT_NE(gotIt(), nullptr);
    EXPECT_EQ(gotIt()->text(), "Got it");
    const QRect available = QGuiApplication::primaryScreen()->availableGeometry();
    // The small tolerance absorbs the rounding of halved sizes.
    EXPECT_NEAR(welcomeWindow()->geometry().center().x(), available.center().x(), 2);
    EXPECT_NEAR(welcomeWindow()->geometry().center().y(), available.center().y(), 2);
    ASSERT_NE(screen_.menubarPopover(), nullptr) << "made, to be shown when the window closes";
    EXPECT_FALSE(popoverShown());
}

TEST_F(WelcomeScreenTest, ALaterLaunchShowsNothing) {
    SettingsKeys::isFirstTimeLaunch().set(false);
    screen_.showWelcomeIfFirstLaunch();
    EXPECT_FALSE(welcomeWindow()->isVisible());
    EXPECT_EQ(screen_.menubarPopover(), nullptr);
    EXPECT_FALSE(SettingsKeys::isFirstTimeLaunch().value());
}

TEST_F(WelcomeScreenTest, GotItClosesTheWindowAndThePopoverPointsAtTheTrayIcon) {
    launchForTheFirstTime();
    gotIt()->click();
    EXPECT_FALSE(welcomeWindow()->isVisible());
    ASSERT_TRUE(popoverShown());
    const QRect popover = screen_.menubarPopover()->geometry();
    // With the icon's bottom at 23, the popover may start at y 24 at the earliest.
    EXPECT_GT(popover.top(), kTrayIcon.bottom()) << "under the icon";
    EXPECT_NEAR(popover.center().x(), kTrayIcon.center().x(), 1);
}

TEST_F(WelcomeScreenTest, WithoutTheIconsPlaceThePopoverGoesToTheCornerNearThePanel) {
    statusItemGeometry_ = QRect();
    launchForTheFirstTime();
    welcomeWindow()->close();
    ASSERT_TRUE(popoverShown());
    const QRect available = QGuiApplication::primaryScreen()->availableGeometry();
    const QRect popover = screen_.menubarPopover()->geometry();
    EXPECT_TRUE(available.contains(popover));
    // The Manhattan length adds the horizontal and vertical gaps, so 10 pixels in from each edge
    // would just pass.
    EXPECT_LE((popover.topRight() - available.topRight()).manhattanLength(), 20);
}

TEST_F(WelcomeScreenTest, WithoutAStatusItemClosingShowsNoPopover) {
    statusItemGeometry_.reset();
    launchForTheFirstTime();
    welcomeWindow()->close();
    EXPECT_FALSE(popoverShown());
}

TEST_F(WelcomeScreenTest, ThePopoversOwnButtonClosesIt) {
    launchForTheFirstTime();
    welcomeWindow()->close();
    ASSERT_TRUE(popoverShown());
    auto* close = screen_.menubarPopover()->findChild<CustomButton*>();
    ASSERT_NE(close, nullptr);
    EXPECT_EQ(close->buttonTitle(), "OK");
    close->click();
    EXPECT_FALSE(popoverShown());
}

TEST_F(WelcomeScreenTest, InALaterRunTheWindowFromTheMenuClosesWithoutAPopover) {
    SettingsKeys::isFirstTimeLaunch().set(false);
    screen_.showWelcomeIfFirstLaunch();
    screen_.runWelcomeScreen();
    ASSERT_TRUE(welcomeWindow()->isVisible());
    gotIt()->click();
    EXPECT_FALSE(welcomeWindow()->isVisible());
    EXPECT_EQ(screen_.menubarPopover(), nullptr);
    EXPECT_FALSE(SettingsKeys::isFirstTimeLaunch().value());
}

// The popover belongs to the run and not to one window: a second window in the first run must
// reuse the same object, hence the pointer comparison at the end.
TEST_F(WelcomeScreenTest, InTheFirstRunTheWindowFromTheMenuBringsTheSamePopoverBack) {
    launchForTheFirstTime();
    welcomeWindow()->close();
    auto* popover = screen_.menubarPopover();
    screen_.menuWillOpen();
    ASSERT_FALSE(popoverShown());

    // A QPointer turns null when its object is destroyed, which lets the test see the old
    // controller go without touching freed memory.
    QPointer<WelcomeWindowController> first(&screen_.welcomeWindowController());
    screen_.runWelcomeScreen();
    EXPECT_NE(&screen_.welcomeWindowController(), first.data()) << "each showing has a controller of its own";
    // The old controller need not be gone when runWelcomeScreen() returns, so events are processed
    // until it is.
    EXPECT_TRUE(test::processEventsUntil([&] { return first.isNull(); })) << "the previous one is released";
    ASSERT_TRUE(welcomeWindow()->isVisible());
    gotIt()->click();
    EXPECT_TRUE(popoverShown());
    EXPECT_EQ(screen_.menubarPopover(), popover);
}

TEST_F(WelcomeScreenTest, AWindowReplacedFromTheMenuLeavesTheScreen) {
    launchForTheFirstTime();
    QPointer<QWidget> first(welcomeWindow());
    screen_.runWelcomeScreen();
    // The old window may be deleted already or still await deletion; either way it must not be
    // visible.
    EXPECT_TRUE(first.isNull() || !first->isVisible());
    EXPECT_FALSE(popoverShown()) << "replacing a window is not closing it";
    EXPECT_TRUE(welcomeWindow()->isVisible());
}

TEST_F(WelcomeScreenTest, OpeningTheMenuClosesAShownPopoverAndIsHarmlessOtherwise) {
    // No popover exists yet at this point, so this call covers the null case.
    screen_.menuWillOpen();
    launchForTheFirstTime();
    screen_.menuWillOpen();
    EXPECT_TRUE(welcomeWindow()->isVisible()) << "the menu leaves the window alone";
    welcomeWindow()->close();
    ASSERT_TRUE(popoverShown());
    screen_.menuWillOpen();
    EXPECT_FALSE(popoverShown());
    EXPECT_NE(screen_.menubarPopover(), nullptr) << "kept for the rest of the run";
}

TEST_F(WelcomeScreenTest, ThePopoverFollowsTheRealStatusItemAndNotOneThatIsGone) {
    auto item = std::make_unique<StatusItem>(QIcon());
    // From here the item decides and not statusItemGeometry_, which still holds kTrayIcon while
    // the last check expects no popover.
    screen_.setStatusItem(item.get());
    launchForTheFirstTime();
    welcomeWindow()->close();
    EXPECT_TRUE(popoverShown()) << "a tray that does not say where the icon is still gets one";
    // Hides the first popover, so that the last check sees only what the second close does.
    screen_.menuWillOpen();

    item.reset();
    screen_.runWelcomeScreen();
    welcomeWindow()->close();
    EXPECT_FALSE(popoverShown());
}

}  // namespace
}  // namespace corvane::shell
