#pragma once

#include "platform/vision/tesseract/detail/PreparedGeometry.h"

#include <leptonica/allheaders.h>

namespace platform::vision {

// The English models read a dash standing between two words ("help@example.com – we
// answer", "l10n-01.json — 2 min ago") as a hyphen. The ink tells them apart: measured
// against the height of the line's capitals, a hyphen's ink is at most about a third as
// wide, an en dash's a half to three quarters and an em dash's more than the capitals' own.
//
// `grey` is the page the engine read (8-bit, dark ink on a light background), `box` the
// mark's box on it and `capitalHeight` the height of its line's capitals there.
// Returns "–" or "—" for a dash that wide, nullptr for a hyphen or anything else.
const char* dashDrawnAt(PIX& grey, const PixelRect& box, int capitalHeight);

}  // namespace platform::vision
