/*
 * Checks the HUD from its geometry up to its life on screen. Placement, insets and growth are
 * tested as plain calculations with worked numbers, and the contents through a textual description
 * of the view's stack. The window tests build a controller, show its window and run the event loop
 * while it fades, is clicked or outlives its controller. A closed window is deleted later by the
 * event loop, so these tests watch it through a QPointer, and HUDTest closes whatever is left.
 */
#include "platform/desktop/HUDViewController.h"
#include "platform/desktop/HUDWindow.h"
#include "platform/desktop/HUDWindowController.h"
#include "platform/desktop/ProgressSpinner.h"
#include "tests/support/HUDFixtures.h"

#include <QGuiApplication>
#include <QLabel>
#include <QMouseEvent>
#include <QScreen>

#include <gtest/gtest.h>

#include <ostream>

namespace platform::desktop {
namespace {

using namespace std::chrono_literals;
using corvane::test::HUDTest;
using corvane::test::openHUDWindows;
using corvane::test::processEventsUntil;

HUDOptions options(const QString& label = QStringLiteral("Copied to Clipboard"),
                   const QString& emoji = QStringLiteral("👍")) {
    HUDOptions result;
    result.radius = 15;
    result.width = 250;
    result.height = 180;
    // Leaves 150 × 80 of the 250 × 180 pixels for the content, as long as the insets are not
    // shrunk to make room.
    result.edgeInsets = QMargins(50, 50, 50, 50);
    result.labelText = label;
    result.emojiText = emoji;
    return result;
}

struct OriginCase {
    QRect screen;
    QSize window;
    QPoint expected;
};

// GoogleTest finds this by argument-dependent lookup and uses it to describe a failing case, so it
// has to stay in the namespace of OriginCase.
void PrintTo(const OriginCase& origin, std::ostream* out) {
    *out << "screen " << origin.screen.x() << "," << origin.screen.y() << " " << origin.screen.width() << "x"
         << origin.screen.height();
}

class HUDOrigin : public ::testing::TestWithParam<OriginCase> {};

// The window's left edge is the screen's x plus half of the spare width, and its top is the
// screen's y plus the height, less a tenth of the height and less the window's height. For the
// second case that gives 1920 + (1280 - 250) / 2 = 2435.
TEST_P(HUDOrigin, IsCentredAcrossWithItsBottomATenthOfTheScreenAboveTheScreensBottom) {
    EXPECT_EQ(HUDWindowController::windowOrigin(GetParam().screen, GetParam().window), GetParam().expected);
}

INSTANTIATE_TEST_SUITE_P(
    Screens, HUDOrigin,
    ::testing::Values(
        // 1440 × 900 at the origin: 90 pixels from the bottom, so the top is at 900 - 90 - 180.
        OriginCase{QRect(0, 0, 1440, 900), QSize(250, 180), QPoint(595, 630)},
        // A main screen right of and above another one: its own position is added.
        OriginCase{QRect(1920, -300, 1280, 1024), QSize(250, 180), QPoint(2435, 442)},
        OriginCase{QRect(-1024, 0, 1024, 768), QSize(320, 150), QPoint(-672, 541)}));

TEST_F(HUDTest, TheWindowTakesTheContentSizeAndStandsOnTheGivenScreen) {
    // The rectangle need not belong to a real screen; size and position are already set before the
    // window is shown.
    HUDWindowController controller(options(), QRect(1920, -300, 1280, 1024));
    ASSERT_NE(controller.window(), nullptr);
    EXPECT_EQ(controller.window()->size(), QSize(250, 180));
    EXPECT_EQ(controller.window()->pos(), QPoint(2435, 442));
}

TEST_F(HUDTest, WithoutAGivenScreenItStandsOnTheMainScreen) {
    // The full geometry of the screen, not the part left free by panels and docks.
    const QRect screen = QGuiApplication::primaryScreen()->geometry();
    HUDWindowController controller(options());
    EXPECT_EQ(controller.window()->pos(), HUDWindowController::windowOrigin(screen, QSize(250, 180)));
}

TEST_F(HUDTest, IsAFramelessFloatingWindowThatTakesNoFocus) {
    HUDWindowController controller(options());
    const auto flags = controller.window()->windowFlags();
    EXPECT_TRUE(flags.testFlag(Qt::FramelessWindowHint));
    EXPECT_TRUE(flags.testFlag(Qt::WindowStaysOnTopHint));
    EXPECT_TRUE(flags.testFlag(Qt::WindowDoesNotAcceptFocus));
    // The window type is a value spread over several bits of the flags, so it is read with
    // windowType() and not tested as a single flag.
    EXPECT_EQ(controller.window()->windowType(), Qt::ToolTip);
    EXPECT_TRUE(controller.window()->testAttribute(Qt::WA_TranslucentBackground));
    EXPECT_TRUE(controller.window()->testAttribute(Qt::WA_ShowWithoutActivating));
}

TEST_F(HUDTest, ShowingItLeavesTheActiveWindowActive) {
    QWidget editor;
    editor.resize(300, 200);
    editor.show();
    editor.activateWindow();
    // Without an active editor to begin with, the expectations below would say nothing about the
    // HUD.
    ASSERT_TRUE(processEventsUntil([&] { return QApplication::activeWindow() == &editor; }));

    HUDWindowController controller(options());
    controller.show(2000ms);
    QPointer<HUDWindow> window = controller.window();
    ASSERT_TRUE(processEventsUntil([&] { return window->isVisible(); }));
    // The condition never holds, so this simply runs the event loop for 100 ms.
    processEventsUntil([] { return false; }, 100ms);  // time for a wrong activation to show

    EXPECT_EQ(QApplication::activeWindow(), &editor);
    EXPECT_FALSE(window->isActiveWindow());
}

TEST_F(HUDTest, FadesOutOverTheDurationAndThenCloses) {
    HUDWindowController controller(options());
    // Taken before the window closes, because controller.window() turns null once the window is
    // gone.
    QPointer<HUDWindow> window = controller.window();
    controller.show(400ms);
    EXPECT_TRUE(window->isVisible());
    EXPECT_DOUBLE_EQ(window->windowOpacity(), 1.0);

    // The window may already be deleted when the loop is slow, so the pointer is tested before the
    // opacity is read.
    ASSERT_TRUE(processEventsUntil([&] { return window && window->windowOpacity() < 0.9; }));
    EXPECT_GT(window->windowOpacity(), 0.0);
    EXPECT_TRUE(window->isVisible());
    ASSERT_TRUE(processEventsUntil([&] { return window.isNull(); }));
    EXPECT_EQ(controller.window(), nullptr);
}

TEST_F(HUDTest, AClickClosesItAtOnce) {
    HUDWindowController controller(options());
    QPointer<HUDWindow> window = controller.window();
    // The fade lasts far longer than the 500 ms allowed at the end, so only the click can have
    // closed the window in time.
    controller.show(2000ms);
    // The click lands on the label in the middle, as a real one would, and reaches the window.
    const QPoint middle = window->rect().center();
    QWidget* target = window->childAt(middle);
    ASSERT_NE(target, nullptr);
    // The event goes to the child, so its position has to be in the child's own coordinates.
    const QPointF local = target->mapFrom(window.data(), QPointF(middle));
    QMouseEvent press(QEvent::MouseButtonPress, local, target->mapToGlobal(local), Qt::LeftButton, Qt::LeftButton,
                      Qt::NoModifier);
    QCoreApplication::sendEvent(target, &press);
    // Hidden as soon as the event has been handled; the deletion follows when the event loop runs.
    EXPECT_FALSE(window->isVisible());
    ASSERT_TRUE(processEventsUntil([&] { return window.isNull(); }, 500ms));
}

TEST_F(HUDTest, AWindowThatIgnoresTheMouseLetsClicksThrough) {
    HUDWindowController controller(options());
    controller.window()->setIgnoresMouseEvents(true);
    EXPECT_TRUE(controller.window()->windowFlags().testFlag(Qt::WindowTransparentForInput));
    EXPECT_TRUE(controller.window()->ignoresMouseEvents());
}

TEST_F(HUDTest, EveryHUDLivesOnItsOwnAndAControllerKeepsNoShownWindowAlive) {
    QPointer<HUDWindow> first;
    QPointer<HUDWindow> second;
    QPointer<HUDWindow> neverShown;
    {
        HUDWindowController one(options(QStringLiteral("One")));
        HUDWindowController two(options(QStringLiteral("Two")));
        HUDWindowController three(options(QStringLiteral("Three")));
        one.show(2000ms);
        two.show(2000ms);
        first = one.window();
        second = two.window();
        // The controllers end with this block. The two windows that were shown must stay, while
        // the one never shown must go with its controller, since no fade would ever close it.
        neverShown = three.window();
    }
    processEventsUntil([] { return false; }, 50ms);  // time for a wrong close of a shown HUD to show
    EXPECT_TRUE(first && first->isVisible());
    EXPECT_TRUE(second && second->isVisible());
    EXPECT_TRUE(neverShown.isNull());
    // Counts all HUD windows of the program, so it relies on earlier tests having left none open.
    // The two counted here are closed by TearDown.
    EXPECT_EQ(openHUDWindows().size(), 2);
}

// Writes each label as its pixel size and text, such as "20:Copied to Clipboard". A spinner that
// does not turn gets a different word, so the cases also check that it is animating. Widgets of
// other kinds are skipped and would go unnoticed.
QStringList stackDescription(const HUDViewController& view) {
    QStringList parts;
    for (auto* subview : view.arrangedSubviews()) {
        if (auto* spinner = qobject_cast<ProgressSpinner*>(subview)) {
            parts << (spinner->isAnimating() ? QStringLiteral("spinner") : QStringLiteral("still spinner"));
        } else if (auto* label = qobject_cast<QLabel*>(subview)) {
            parts << QStringLiteral("%1:%2").arg(label->font().pixelSize()).arg(label->text());
        }
    }
    return parts;
}

struct StackCase {
    const char* name;
    HUDOptions options;
    QStringList expected;
};

HUDOptions withProgress(HUDOptions base, const QString& detail) {
    base.showsProgress = true;
    base.detailText = detail;
    return base;
}

class HUDStack : public ::testing::TestWithParam<StackCase> {};

TEST_P(HUDStack, HoldsSpinnerEmojiLabelAndDetailInThatOrder) {
    HUDViewController view(GetParam().options);
    EXPECT_EQ(stackDescription(view), GetParam().expected);
    // boundedTo takes the smaller value in each direction, so the result equals the requested size
    // only if the view is at least that large both ways. A view of 299 × 180 passes for 250 × 180,
    // one of 240 × 180 does not.
    EXPECT_EQ(view.size().boundedTo(QSize(GetParam().options.width, GetParam().options.height)),
              QSize(GetParam().options.width, GetParam().options.height))
        << "a HUD never shrinks below its size";
}

// An empty emoji is left out of the stack, but an empty label keeps its place as "20:".
INSTANTIATE_TEST_SUITE_P(
    Contents, HUDStack,
    ::testing::Values(
        StackCase{"EmojiAndLabel", options(), {"50:👍", "20:Copied to Clipboard"}},
        StackCase{"EmptyEmojiShowsOnlyTheLabel", options(QStringLiteral("Keep Line Breaks"), {}), {"20:Keep Line Breaks"}},
        StackCase{"EmptyLabelStaysInTheStack", options({}, QStringLiteral("OFF")), {"50:OFF", "20:"}},
        StackCase{"ProgressWithDetail",
                  withProgress(options(QStringLiteral("Preparing text recognition…"), {}),
                               QStringLiteral("The first capture takes about a minute.")),
                  {"spinner", "20:Preparing text recognition…", "13:The first capture takes about a minute."}},
        StackCase{"ProgressEmojiAndDetail", withProgress(options(), QStringLiteral("detail")),
                  {"spinner", "50:👍", "20:Copied to Clipboard", "13:detail"}}),
    [](const ::testing::TestParamInfo<StackCase>& testCase) { return std::string(testCase.param.name); });

// Content of 190 × 100 with insets of 50 needs 290 × 200 in a view of 250 × 180. The 40 missing
// across take 20 from each side, the 20 missing in height take 10 each, which leaves 30 and 40.
// Insets stop at 0 when the content alone is too large. With unequal insets the larger gives way
// first: 10 and 50 around 150 in a width of 200 lose 10 pixels, all from the 50.
TEST(HUDStackInsets, ShrinkEvenlyWhereTheContentDoesNotFit) {
    const QMargins insets(50, 50, 50, 50);
    EXPECT_EQ(fittedInsets(insets, QSize(100, 60), QSize(250, 180)), insets);
    EXPECT_EQ(fittedInsets(insets, QSize(190, 100), QSize(250, 180)), QMargins(30, 40, 30, 40));
    EXPECT_EQ(fittedInsets(insets, QSize(300, 200), QSize(250, 180)), QMargins(0, 0, 0, 0));
    EXPECT_EQ(fittedInsets(QMargins(10, 0, 50, 0), QSize(150, 0), QSize(200, 0)), QMargins(10, 0, 40, 0));
}

// Each direction is treated separately and keeps at least 40 pixels beyond the content. 210 + 40
// is exactly 250, so nothing grows, while 259 + 40 makes the width 299 and leaves the height at
// 180.
TEST(HUDSize, StaysWhereTheContentFitsAndGrowsToHoldItWithRoomAroundElse) {
    EXPECT_EQ(grownToFit(QSize(250, 180), QSize(210, 140)), QSize(250, 180));
    EXPECT_EQ(grownToFit(QSize(250, 180), QSize(259, 84)), QSize(299, 180));
    EXPECT_EQ(grownToFit(QSize(250, 180), QSize(100, 170)), QSize(250, 210));
    EXPECT_EQ(grownToFit(QSize(250, 180), QSize(300, 200)), QSize(340, 240));
}

TEST(HUDStackInsets, KeepTheLabelAndEmojiOfAStandardHUDInsideTheView) {
    HUDViewController view(options());
    view.show();
    // Gives the layout time to place the subviews before they are measured.
    processEventsUntil([] { return false; }, 20ms);
    for (auto* subview : view.arrangedSubviews()) {
        // Mapped into the view's coordinates, so the check also holds for subviews nested in
        // another widget.
        const QRect inView(subview->mapTo(&view, QPoint(0, 0)), subview->size());
        EXPECT_TRUE(view.rect().contains(inView)) << qobject_cast<QLabel*>(subview)->text().toStdString();
        // A label lower than its size hint would lie inside the view and still have its text cut
        // off.
        EXPECT_GE(subview->height(), subview->sizeHint().height());
    }
}

}  // namespace
}  // namespace platform::desktop
