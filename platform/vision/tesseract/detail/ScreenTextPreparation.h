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
struct PreparationSettings {
    double targetGlyphHeight = 16;  // median height of a glyph after scaling, in pixels
    double minimumScale = 1.25;     // text nearly that large is read as it is
    double maximumScale = 4;
};

// The image the engine reads, and how to map its boxes back.
struct PreparedImage {
    PixPtr pix;  // 8-bit grey, dark text on a light background
    PreparedGeometry geometry;
    bool inverted = false;  // some or all of it
};

// Prepares encoded image data: decoded, cut to `regionOfInterest`, turned grey, inverted
// wherever its local background is dark (light-on-dark text, in the whole capture or in a
// dark panel of a light one), enlarged when its text is
// small (not otherwise), and surrounded by a border of its background so text at the edge
// of a tight crop reads like any other. Throws (Foundation form) VNErrorInvalidImage for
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

}  // namespace platform::vision
