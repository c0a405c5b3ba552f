/*
 * Checks how a page measured in points, 72 to the inch, becomes a bitmap size in whole pixels.
 * Each row gives the expected size, or none where the page has no drawable pixel or no finite
 * size. The test then works the size out again from the resolution returned, so the two cannot
 * drift apart.
 */
#include "Corvane/helpers/PdfPagePixelSize.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <ostream>

namespace corvane::helpers {
namespace {

struct SizeCase {
    double width;
    double height;
    PdfRendering rendering;
    std::optional<QSize> expected;
};

void PrintTo(const SizeCase& size, std::ostream* out) {
    *out << size.width << " x " << size.height << " pt at " << size.rendering.dotsPerInch << " dpi, cap "
         << size.rendering.maximumPagePixels;
}

class PdfPageSize : public ::testing::TestWithParam<SizeCase> {};

// The size at the rendering's resolution when it fits the cap, else at the largest resolution
// that does: a resolution a thousandth higher would not.
TEST_P(PdfPageSize, IsTheResolutionTruncatedAndFittedToTheCap) {
    const auto& [width, height, rendering, expected] = GetParam();
    const auto pixels = pdfPagePixelSize(width, height, rendering);
    // Reduced to the size alone so that a refused page, which has no value, is compared in the
    // same way.
    ASSERT_EQ(pixels ? std::optional(pixels->size) : std::nullopt, expected);
    if (!pixels) return;
    // Whoever draws at the returned resolution must get exactly this many pixels, so truncating
    // again has to give the same size.
    EXPECT_EQ(static_cast<int>(width * pixels->dotsPerInch / 72), pixels->size.width());
    EXPECT_EQ(static_cast<int>(height * pixels->dotsPerInch / 72), pixels->size.height());
    // Widened before multiplying, so that a size far over the cap fails the check instead of
    // overflowing int.
    EXPECT_LE(std::int64_t{pixels->size.width()} * pixels->size.height(), rendering.maximumPagePixels);
    if (pixels->dotsPerInch != rendering.dotsPerInch) {
        EXPECT_LT(pixels->dotsPerInch, rendering.dotsPerInch);
        const double higher = pixels->dotsPerInch * 1.001;
        // Compares the area before truncation. Both sides lose their fraction, so the final size
        // can lie well under the cap: with one pixel too few for 612 × 792 it is 611 × 791, not
        // 612 × 791.
        EXPECT_GT(width * higher / 72 * (height * higher / 72), static_cast<double>(rendering.maximumPagePixels));
    }
}

constexpr double kInfinity = std::numeric_limits<double>::infinity();
// NaN compares false with everything, so a check for width <= 0 alone would let it through.
constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
constexpr PdfRendering kImport{};

// At the default 200 dpi, 612 points make 612 × 200 / 72 = 1700 pixels and 0.36 make exactly one,
// while 0.3 make 0.83, which truncates to none. The page of 1e12 by 1 is refused because shrinking
// it to the cap leaves its short side under a pixel.
INSTANTIATE_TEST_SUITE_P(
    Sizes, PdfPageSize,
    ::testing::Values(SizeCase{612, 792, kImport, QSize(1700, 2200)},         // US Letter
                      SizeCase{595.276, 841.89, kImport, QSize(1653, 2338)},  // A4
                      SizeCase{0.36, 0.36, kImport, QSize(1, 1)}, SizeCase{0.3, 612, kImport, std::nullopt},
                      SizeCase{0, 792, kImport, std::nullopt}, SizeCase{-612, 792, kImport, std::nullopt},
                      SizeCase{kNaN, 792, kImport, std::nullopt}, SizeCase{612, kInfinity, kImport, std::nullopt},
                      SizeCase{1684, 2384, kImport, QSize(4677, 6622)},  // A1 fits
                      SizeCase{2384, 3370, kImport, QSize(5319, 7519)},  // A0 at 160 dpi
                      SizeCase{14400, 14400, kImport, QSize(6324, 6324)}, SizeCase{1e12, 1, kImport, std::nullopt},
                      SizeCase{612, 792, {72, kMaximumPagePixels}, QSize(612, 792)},
                      SizeCase{2384, 3370, {72, kMaximumPagePixels}, QSize(2384, 3370)},  // A0 at 72 dpi fits
                      SizeCase{612, 792, {72, 612 * 792}, QSize(612, 792)},
                      SizeCase{612, 792, {72, 612 * 792 - 1}, QSize(611, 791)}));

}  // namespace
}  // namespace corvane::helpers
