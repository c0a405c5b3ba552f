/*
 * Checks the two conversions between pixel boxes, given as left, top, right and bottom edges
 * counted from the top, and normalized rectangles, given as origin and size counted from the
 * bottom.
 */
#include "platform/vision/tesseract/detail/PreparedGeometry.h"

#include <gtest/gtest.h>

namespace platform::vision {
namespace {

void expectNear(const NormalizedRect& actual, const NormalizedRect& expected) {
    // The tolerance covers floating-point rounding only; one pixel of a 200-pixel side is already
    // 0.005.
    EXPECT_NEAR(actual.x, expected.x, 1e-9);
    EXPECT_NEAR(actual.y, expected.y, 1e-9);
    EXPECT_NEAR(actual.width, expected.width, 1e-9);
    EXPECT_NEAR(actual.height, expected.height, 1e-9);
}

TEST(PreparedGeometry, BoxesOfThePreparedImageBecomeNormalizedBoxesOfTheOriginal) {
    struct Case {
        const char* name;
        PixelRect prepared;
        PreparedGeometry geometry;
        NormalizedRect expected;
    };
    // Geometry lists original width and height, region left and top, scale, border. For "scaled
    // and padded", (56 - 16) / 2 = 20 and (256 - 16) / 2 = 120 give x 0.1 and width 0.5; the
    // bottom edge (76 - 16) / 2 = 30 gives y = 1 - 30 / 100 = 0.7.
    const std::vector<Case> cases{
        {"as it is", {20, 10, 120, 30}, {200, 100, 0, 0, 1, 0}, {0.1, 0.7, 0.5, 0.2}},
        {"scaled twice", {40, 20, 240, 60}, {200, 100, 0, 0, 2, 0}, {0.1, 0.7, 0.5, 0.2}},
        {"scaled and padded", {56, 36, 256, 76}, {200, 100, 0, 0, 2, 16}, {0.1, 0.7, 0.5, 0.2}},
        {"cut to a region", {10, 0, 110, 20}, {200, 100, 10, 10, 1, 0}, {0.1, 0.7, 0.5, 0.2}},
        {"whole image", {16, 16, 416, 216}, {200, 100, 0, 0, 2, 16}, {0, 0, 1, 1}},
        // Tesseract may reach into the border; the box stops at the image's edge.
        {"into the border", {0, 0, 436, 236}, {200, 100, 0, 0, 2, 16}, {0, 0, 1, 1}},
    };
    for (const auto& [name, prepared, geometry, expected] : cases) {
        SCOPED_TRACE(name);
        expectNear(normalizedBox(prepared, geometry), expected);
    }
}

TEST(PreparedGeometry, NormalizedRegionsBecomePixelsCountedFromTheTop) {
    EXPECT_EQ(pixelRegion(NormalizedRect::full(), 200, 100), (PixelRect{0, 0, 200, 100}));
    // The bottom-left quarter: origin at the bottom in the region, at the top in pixels.
    EXPECT_EQ(pixelRegion({0, 0, 0.5, 0.5}, 200, 100), (PixelRect{0, 50, 100, 100}));
    EXPECT_EQ(pixelRegion({0.25, 0.5, 0.5, 0.5}, 200, 100), (PixelRect{50, 0, 150, 50}));
    // A region without width becomes the empty rectangle, not a zero-width one at x = 100.
    EXPECT_EQ(pixelRegion({0.5, 0.5, 0, 0.5}, 200, 100), PixelRect{});
}

}  // namespace
}  // namespace platform::vision
