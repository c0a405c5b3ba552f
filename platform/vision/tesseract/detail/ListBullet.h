#pragma once

#include "platform/vision/tesseract/detail/PreparedGeometry.h"

#include <leptonica/allheaders.h>

namespace platform::vision {

// The English models know no bullet: a "•" at the head of a list item comes back as "*",
// "+", "¢" or "«", whichever the scale of the image happens to favour. The ink decides
// instead: a bullet is one solid, round dot standing clear of the baseline.
//
// `grey` is the page the engine read (8-bit, dark ink on a light background), `box` the
// mark's box on it and `baseline` the line's baseline there (y grows downwards).
bool looksLikeBullet(PIX& grey, const PixelRect& box, int baseline);

// The text a bullet is written as.
inline constexpr const char* kBulletText = "\u2022";

}  // namespace platform::vision
