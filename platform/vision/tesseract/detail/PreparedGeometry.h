#pragma once

#include "platform/vision/NormalizedRect.h"

namespace platform::vision {

// A rectangle in pixels, origin at the top left, right and bottom exclusive (the way
// Tesseract reports boxes).
struct PixelRect {
    int left = 0;
    int top = 0;
    int right = 0;
    int bottom = 0;

    int height() const { return bottom - top; }

    bool operator==(const PixelRect&) const = default;
};

// How the image the engine reads was made from the original: cut to the region of
// interest, scaled, then surrounded by a border.
struct PreparedGeometry {
    int imageWidth = 0;  // the original image
    int imageHeight = 0;
    int cropLeft = 0;  // where the region of interest starts in the original
    int cropTop = 0;
    double scale = 1;
    int padding = 0;  // border added after scaling, in prepared pixels

    bool operator==(const PreparedGeometry&) const = default;
};

// A box of the prepared image as a normalized rectangle of the original image (origin at
// the bottom left, y upwards), clamped to the image.
NormalizedRect normalizedBox(const PixelRect& prepared, const PreparedGeometry& geometry);

// The pixels of the original image that a normalized region covers (origin top left);
// empty when the region lies outside the image or has no area.
PixelRect pixelRegion(const NormalizedRect& region, int imageWidth, int imageHeight);

}  // namespace platform::vision
