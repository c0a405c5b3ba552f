/*
 * Checks the contrast measure and the adjustment that relies on it: a colour with enough contrast
 * is kept, and another changes its lightness until it reaches kTextContrast.
 */
#include "platform/desktop/ReadableColour.h"

#include <gtest/gtest.h>

namespace platform::desktop {
namespace {

TEST(ContrastRatio, RunsFromOneForTheSameColourToTwentyOneForBlackOnWhite) {
    EXPECT_DOUBLE_EQ(contrastRatio(Qt::white, Qt::white), 1.0);
    // White has luminance 1 and black 0, so the ratio is (1 + 0.05) / (0 + 0.05) = 21.
    EXPECT_NEAR(contrastRatio(Qt::black, Qt::white), 21.0, 1e-9);
    EXPECT_NEAR(contrastRatio(QColor(0x76, 0x76, 0x76), Qt::white), 4.54, 0.01);
}

TEST(ReadableOn, KeepsAColourThatStandsOutAndMovesAnotherOnlyAsFarAsItMust) {
    const QColor darkGrey(0x2b, 0x2b, 0x2b);
    EXPECT_EQ(readableOn(QColor(0x00, 0x00, 0xee), Qt::white), QColor(0x00, 0x00, 0xee));

    const QColor lightened = readableOn(Qt::blue, darkGrey);
    EXPECT_GE(contrastRatio(lightened, darkGrey), kTextContrast);
    // The upper bound catches an overshoot, since plain white would pass the check above as well.
    EXPECT_LT(contrastRatio(lightened, darkGrey), 5.5) << "not washed out to white";
    EXPECT_EQ(lightened.toHsl().hslHue(), QColor(Qt::blue).toHsl().hslHue());

    const QColor darkened = readableOn(Qt::yellow, Qt::white);
    EXPECT_GE(contrastRatio(darkened, Qt::white), kTextContrast);
    EXPECT_LT(darkened.lightness(), QColor(Qt::yellow).lightness());
}

}  // namespace
}  // namespace platform::desktop
