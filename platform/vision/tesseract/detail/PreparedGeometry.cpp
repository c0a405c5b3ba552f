/*
 * Maps boxes of the prepared image back to fractions of the original, and fractions of the
 * original to its pixels. Both directions flip the vertical axis, since pixels count down from the
 * top and normalized rectangles up from the bottom.
 */
#include "platform/vision/tesseract/detail/PreparedGeometry.h"

#include <algorithm>
#include <cmath>

namespace platform::vision {
namespace {

// The border comes off before the division because it was added after scaling: with padding 10,
// scale 2 and offset 100, prepared 50 becomes 120.
double toOriginal(int prepared, const PreparedGeometry& geometry, int cropOffset, int limit) {
    const double original = (prepared - geometry.padding) / geometry.scale + cropOffset;
    return std::clamp(original, 0.0, static_cast<double>(limit));
}

int toPixel(double fraction, int size) { return static_cast<int>(std::lround(std::clamp(fraction, 0.0, 1.0) * size)); }

}  // namespace

NormalizedRect normalizedBox(const PixelRect& prepared, const PreparedGeometry& geometry) {
    if (geometry.imageWidth <= 0 || geometry.imageHeight <= 0 || geometry.scale <= 0) return {};
    const double left = toOriginal(prepared.left, geometry, geometry.cropLeft, geometry.imageWidth);
    const double right = toOriginal(prepared.right, geometry, geometry.cropLeft, geometry.imageWidth);
    const double top = toOriginal(prepared.top, geometry, geometry.cropTop, geometry.imageHeight);
    const double bottom = toOriginal(prepared.bottom, geometry, geometry.cropTop, geometry.imageHeight);
    const double width = geometry.imageWidth;
    const double height = geometry.imageHeight;
    return {left / width, 1.0 - bottom / height, std::max(0.0, right - left) / width,
            std::max(0.0, bottom - top) / height};
}

PixelRect pixelRegion(const NormalizedRect& region, int imageWidth, int imageHeight) {
    PixelRect pixels{toPixel(region.x, imageWidth), toPixel(1.0 - region.y - region.height, imageHeight),
                     toPixel(region.x + region.width, imageWidth), toPixel(1.0 - region.y, imageHeight)};
    // Edges are rounded one by one, so a region thinner than a pixel can collapse to nothing here
    // even inside the image.
    if (pixels.right <= pixels.left || pixels.bottom <= pixels.top) return {};
    return pixels;
}

}  // namespace platform::vision
