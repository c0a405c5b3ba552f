/*
 * Works out a page's size in pixels from its sides in points, 72 to the inch, lowering the
 * resolution when the area would exceed the pixel cap. The resolution used is returned with the
 * size.
 */
#include "Corvane/helpers/PdfPagePixelSize.h"

#include <climits>
#include <cmath>

namespace corvane::helpers {
namespace {

std::optional<int> pixelCount(double points, double dotsPerInch) {
    const double pixels = std::trunc(points * dotsPerInch / 72.0);
    // Tested before the cast, because converting a double outside int's range is undefined.
    if (!std::isfinite(pixels) || pixels < 1.0 || pixels > static_cast<double>(INT_MAX)) return std::nullopt;
    return static_cast<int>(pixels);
}

std::optional<PdfPagePixels> pixelsAt(double widthPoints, double heightPoints, double dotsPerInch) {
    auto width = pixelCount(widthPoints, dotsPerInch);
    auto height = pixelCount(heightPoints, dotsPerInch);
    if (!width || !height) return std::nullopt;
    return PdfPagePixels{QSize(*width, *height), dotsPerInch};
}

}  // namespace

std::optional<PdfPagePixels> pdfPagePixelSize(double widthPoints, double heightPoints, const PdfRendering& rendering) {
    if (!std::isfinite(widthPoints) || !std::isfinite(heightPoints) || widthPoints <= 0 || heightPoints <= 0) {
        return std::nullopt;
    }
    const double cap = static_cast<double>(rendering.maximumPagePixels);
    const double inches = widthPoints / 72.0 * (heightPoints / 72.0);
    double dotsPerInch = rendering.dotsPerInch;
    // Pixels grow with the square of the resolution, hence the root. A 612 x 792 page is 93.5
    // square inches: 8,415,000 pixels at 300 dpi, so a cap of 935,000 gives 100 dpi.
    if (inches * dotsPerInch * dotsPerInch > cap) dotsPerInch = std::sqrt(cap / inches);
    // Truncated sides never hold more pixels than the exact ones, which are the cap at most
    // (but for a rounding far below one pixel).
    return pixelsAt(widthPoints, heightPoints, dotsPerInch);
}

}  // namespace corvane::helpers
