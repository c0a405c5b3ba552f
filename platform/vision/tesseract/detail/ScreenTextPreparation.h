#pragma once

#include "platform/vision/NormalizedRect.h"
#include "platform/vision/images/PixPtr.h"
#include "platform/vision/tesseract/detail/PreparedGeometry.h"

#include <cstdint>
#include <optional>
#include <span>

namespace platform::vision {

// How a screen capture is made ready for Tesseract. Screen text is small (11 to 16 px) and
// Tesseract reads it far better enlarged: measured over four fonts at 11, 13 and 16 px,
// light and dark, the character error rate fell from 4 % to 0.6 % at 11 px and from 2 % to
// 0.3 % at 13 px once the median glyph reached 12 to 20 px, with no gain beyond.
// Very large text (posters, titles, large-format PDF pages) reads worse again: over ten
// fonts, regular to black, light and dark, text read as it is lost no character up to
// median glyphs of 46 px, then 1 to 2 % at 44 to 58 px (bold and black faces first), 7 % at
// 75 px, 17 % at 104 px and 39 % at 140 px; reduced to 32 px from above 40 px, it lost two
// characters in 21,000 at every size from 8 to 140 px.
struct PreparationSettings {
    double targetGlyphHeight = 16;  // median height of a glyph after scaling, in pixels
    double minimumScale = 1.25;     // text nearly that large is read as it is
    double maximumScale = 4;
    double maximumGlyphHeight = 40;  // text three glyphs in four of which are taller is reduced
    double reducedGlyphHeight = 32;  // to this height
};

// The image the engine reads, and how to map its boxes back.
struct PreparedImage {
    PixPtr pix;  // 8-bit grey, dark text on a light background
    PreparedGeometry geometry;
    bool inverted = false;  // some or all of it
    // The capture at its own size, as grey and turned over as `pix` but neither enlarged nor
    // bordered: where every cell of a terminal shows its glyph with the same pixels. Null
    // where the capture was reduced.
    PixPtr capture;
};

// Prepares encoded image data: decoded, cut to `regionOfInterest`, turned grey, inverted
// wherever its local background is dark (light-on-dark text, in the whole capture or in a
// dark panel of a light one), enlarged when its text is small and reduced when nearly all
// of it is very large (not otherwise), and surrounded by a border of its background so
// text at the edge of a tight crop reads like any other. Throws (Foundation form) VNErrorInvalidImage for
// undecodable data or an unacceptable size, VNErrorInvalidArgument for a region of
// interest outside the image, VNErrorOutOfMemory.
PreparedImage prepareScreenText(std::span<const std::uint8_t> data, const NormalizedRect& regionOfInterest,
                                const PreparationSettings& settings);

// The median height of the glyphs of a grey image with dark text on a light background
// `background` (the darkest text level found in the image, or given); absent when it holds
// too few glyphs to tell.
std::optional<double> medianGlyphHeight(PIX& grey, int background);
std::optional<double> medianGlyphHeight(PIX& grey, int background, int darkest);

// The factor a glyph height is enlarged by: 1 when the text is large enough already.
double scaleForGlyphHeight(std::optional<double> glyphHeight, const PreparationSettings& settings);

// The factor a glyph height is reduced by: 1 unless the text is far too large.
double reductionForGlyphHeight(std::optional<double> glyphHeight, const PreparationSettings& settings);

}  // namespace platform::vision
