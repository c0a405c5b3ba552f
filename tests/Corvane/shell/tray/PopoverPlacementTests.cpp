/*
 * Checks where the tray popover goes, with a known icon and without one. Each test turns the
 * returned top-left point and the fixed popover size into a rectangle, then tests its relation to
 * the icon or corner instead of exact coordinates, so small changes of margin still pass.
 */
#include "Corvane/shell/tray/PopoverPlacement.h"
#include "tests/support/CaseName.h"

#include <gtest/gtest.h>

namespace corvane::shell {
namespace {

// The full screen, panels included; its difference from a row's available area shows which side a
// panel takes.
const QRect kScreen(0, 0, 1920, 1080);
const QSize kPopover(300, 120);

struct UnderIconCase {
    const char* name;
    QRect icon;
    QRect available;
    bool below;  // else above the icon
};

class PopoverAtIcon : public ::testing::TestWithParam<UnderIconCase> {};

// QRect's right() and bottom() are the last pixels inside, so the strict comparisons mean that
// popover and icon share no row of pixels.
TEST_P(PopoverAtIcon, PointsAtTheIconFromTheFreeSideAndStaysOnScreen) {
    const auto& row = GetParam();
    const QRect popover(popoverPositionAt(row.icon, kPopover, row.available), kPopover);
    EXPECT_TRUE(row.available.contains(popover)) << popover.x() << "," << popover.y();
    if (row.below) EXPECT_GT(popover.top(), row.icon.bottom());
    else EXPECT_LT(popover.bottom(), row.icon.top());
    // Centring is demanded only where half the width fits on both sides. For TopBarMiddle the
    // centre is 911, and 761 to 1061 fits. For TopBarRightEnd it is 1901, and 2051 passes the edge
    // at 1919, so the popover only has to span the icon's centre.
    const bool roomToCentre = row.icon.center().x() - kPopover.width() / 2 > row.available.left() &&
                              row.icon.center().x() + kPopover.width() / 2 < row.available.right();
    if (roomToCentre) EXPECT_NEAR(popover.center().x(), row.icon.center().x(), 1);
    else EXPECT_TRUE(popover.left() <= row.icon.center().x() && row.icon.center().x() <= popover.right());
}

INSTANTIATE_TEST_SUITE_P(
    Trays, PopoverAtIcon,
    ::testing::Values(
        UnderIconCase{"TopBarMiddle", QRect(900, 2, 24, 24), QRect(0, 28, 1920, 1052), true},
        UnderIconCase{"TopBarRightEnd", QRect(1890, 2, 24, 24), QRect(0, 28, 1920, 1052), true},
        UnderIconCase{"TopBarLeftEnd", QRect(4, 2, 24, 24), QRect(0, 28, 1920, 1052), true},
        UnderIconCase{"BottomPanelRightEnd", QRect(1880, 1050, 24, 24), QRect(0, 0, 1920, 1044), false},
        UnderIconCase{"SecondScreenTopBar", QRect(3000, 2, 24, 24), QRect(1920, 28, 1920, 1052), true}),
    test::CaseName{});

struct CornerCase {
    const char* name;
    QRect available;
    // Given as the last pixel inside the area: a width of 1920 from 0 ends at x = 1919.
    QPoint nearest;  // the corner of `available` the popover sits in
};

class PopoverWithoutIcon : public ::testing::TestWithParam<CornerCase> {};

TEST_P(PopoverWithoutIcon, SitsInTheCornerNearestThePanel) {
    const auto& row = GetParam();
    const QRect popover(popoverPositionInCorner(kPopover, row.available, kScreen), kPopover);
    EXPECT_TRUE(row.available.contains(popover));
    const QPoint corners[] = {popover.topLeft(), popover.topRight(), popover.bottomLeft(), popover.bottomRight()};
    int nearest = 1 << 30;
    // Takes the popover corner closest to the expected one. The limit of 20 adds both directions,
    // so a margin of 8 on each side counts as 16 and passes.
    for (const auto& corner : corners) nearest = std::min(nearest, (corner - row.nearest).manhattanLength());
    EXPECT_LE(nearest, 20) << popover.x() << "," << popover.y();
}

// A top bar or no panel expects the top right, even with a dock on the left; a bottom panel
// expects the bottom right, and a side panel the bottom corner on its own side.
INSTANTIATE_TEST_SUITE_P(
    Panels, PopoverWithoutIcon,
    ::testing::Values(CornerCase{"TopBar", QRect(0, 32, 1920, 1048), QPoint(1919, 32)},
                      CornerCase{"BottomPanel", QRect(0, 0, 1920, 1040), QPoint(1919, 1039)},
                      CornerCase{"TopBarAndDockOnTheLeft", QRect(64, 28, 1856, 1052), QPoint(1919, 28)},
                      CornerCase{"PanelOnTheLeft", QRect(48, 0, 1872, 1080), QPoint(48, 1079)},
                      CornerCase{"PanelOnTheRight", QRect(0, 0, 1872, 1080), QPoint(1871, 1079)},
                      CornerCase{"NoPanel", kScreen, QPoint(1919, 0)}),
    test::CaseName{});

}  // namespace
}  // namespace corvane::shell
