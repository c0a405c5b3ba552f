#include "Corvane/helpers/PdfPagePixelSize.h"

#include <gtest/gtest.h>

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

TEST_P(PdfPageSize, IsTheResolutionTruncatedAndBounded) {
    EXPECT_EQ(pdfPagePixelSize(GetParam().width, GetParam().height, GetParam().rendering), GetParam().expected);
}

constexpr double kInfinity = std::numeric_limits<double>::infinity();
constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
constexpr PdfRendering kImport{};

INSTANTIATE_TEST_SUITE_P(
    Sizes, PdfPageSize,
    ::testing::Values(SizeCase{612, 792, kImport, QSize(1700, 2200)},         // US Letter
                      SizeCase{595.276, 841.89, kImport, QSize(1653, 2338)},  // A4
                      SizeCase{0.36, 0.36, kImport, QSize(1, 1)}, SizeCase{0.3, 612, kImport, std::nullopt},
                      SizeCase{0, 792, kImport, std::nullopt}, SizeCase{-612, 792, kImport, std::nullopt},
                      SizeCase{kNaN, 792, kImport, std::nullopt}, SizeCase{612, kInfinity, kImport, std::nullopt},
                      SizeCase{1684, 2384, kImport, QSize(4677, 6622)},  // A1 fits
                      SizeCase{2384, 3370, kImport, std::nullopt},       // A0 does not
                      SizeCase{14400, 14400, kImport, std::nullopt}, SizeCase{1e12, 1, kImport, std::nullopt},
                      SizeCase{612, 792, {72, kMaximumPagePixels}, QSize(612, 792)},
                      SizeCase{2384, 3370, {72, kMaximumPagePixels}, QSize(2384, 3370)},  // A0 at 72 dpi fits
                      SizeCase{612, 792, {72, 612 * 792}, QSize(612, 792)},
                      SizeCase{612, 792, {72, 612 * 792 - 1}, std::nullopt}));

}  // namespace
}  // namespace corvane::helpers
