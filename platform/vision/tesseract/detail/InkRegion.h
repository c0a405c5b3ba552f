#pragma once

#include "platform/vision/images/PixPtr.h"
#include "platform/vision/tesseract/detail/PreparedGeometry.h"

#include <vector>

namespace platform::vision {

// The part of `image` inside `box` (clipped to the image); null when nothing of it is left.
PixPtr clippedRegion(PIX& image, const PixelRect& box);

// The ink inside `box` of a grey page with dark ink on a light background, as a 1-bit
// image (ink is 1), split from the paper halfway between the darkest and the lightest
// level there: the box holds a few marks and the paper around them, whatever the rest of
// the page looks like. Null when the box shows no contrast at all.
PixPtr inkOfRegion(PIX& grey, const PixelRect& box);

// The boxes on the page of the pieces of ink (8-connected) of inkOfRegion(grey, box), those
// with the largest boxes first; empty when the box shows no contrast.
std::vector<PixelRect> inkPieces(PIX& grey, const PixelRect& box);

}  // namespace platform::vision
