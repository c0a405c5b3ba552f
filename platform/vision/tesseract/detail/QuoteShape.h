#pragma once

#include "platform/vision/tesseract/detail/PreparedGeometry.h"

#include <leptonica/allheaders.h>

#include <cstddef>

namespace platform::vision {

// Small straight double quotes come back curly: at 14 to 16 px a stroke of '"' is a few
// pixels tall and the model takes it for the head of a '“' or '”'. The ink tells them
// apart: each stroke of a straight quote stands upright, its top and its bottom half one
// above the other (a wedge, as some faces draw it, narrows evenly), while a curly quote's
// stroke is a head with a tail that swings off to one side.
//
// `grey` is the page the engine read (8-bit, dark ink on a light background) and `box` the
// mark's box on it. False when the box does not show `strokes` strokes: two for a double
// quote, one for a single quote (a straight "'" opening a string in code comes back '‘').
bool looksLikeStraightQuote(PIX& grey, const PixelRect& box, std::size_t strokes = 2);

// The same for a double quote whose box the engine drew amiss: around a quote closing a
// word at 13 to 17 px it gives a stroke to the mark after it ('proxy".' comes back as
// "proxy", a "”" over one stroke and a "." over the other and the full stop) or stretches
// the box over the letter before. The strokes are then found from the ink near `box`: two
// marks standing side by side above the middle of the small letters, `baseline` being the
// line's baseline on `grey` (y grows downwards).
bool looksLikeStraightDoubleQuoteNear(PIX& grey, const PixelRect& box, int baseline);

}  // namespace platform::vision
