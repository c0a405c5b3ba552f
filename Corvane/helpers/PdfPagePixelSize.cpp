#include "Corvane/helpers/PdfPagePixelSize.h"

#include <climits>
#include <cmath>

namespace corvane::helpers {
namespace {

std::optional<int> pixelCount(double points, double dotsPerInch) {
    const double pixels = std::trunc(points * dotsPerInch / 72.0);
    if (!std::isfinite(pixels) || pixels < 1.0 || pixels > static_cast<double>(INT_MAX)) return std::nullopt;
    return static_cast<int>(pixels);
}

}  // namespace

std::optional<QSize> pdfPagePixelSize(double widthPoints, double heightPoints, const PdfRendering& rendering) {
    auto width = pixelCount(widthPoints, rendering.dotsPerInch);
    auto height = pixelCount(heightPoints, rendering.dotsPerInch);
    if (!width || !height) return std::nullopt;
    if (static_cast<std::int64_t>(*width) * *height > rendering.maximumPagePixels) return std::nullopt;
    return QSize(*width, *height);
}

}  // namespace corvane::helpers
