#pragma once

#include "platform/vision/tesseract/detail/PreparedGeometry.h"

#include <cstddef>
#include <vector>

namespace tesseract {
class PageIterator;
}

namespace platform::vision {

// A block of text the engine found laying out a page, and its lines, in the pixels of the
// image it read, in reading order.
struct LaidOutBlock {
    PixelRect box;
    std::vector<PixelRect> lines;
};

// The text blocks of a laid-out page (TessBaseAPI::AnalyseLayout), in the engine's reading
// order. Pictures, rules and other blocks without text are left out, as recognition
// leaves them.
std::vector<LaidOutBlock> textBlocks(tesseract::PageIterator& layout);

// Cuts the blocks into about `wanted` bands of whole consecutive lines, each read on its
// own as a single block: in reading order, every line in exactly one band, a band never
// straddling two blocks. A band reaches half way into the gap to the lines beside it (and
// a little beyond its block's outer edges, so ink on the edge is not cut), which keeps
// the lines whole without taking in a piece of the next. Bands hold a few lines at least:
// each costs a pass over its rectangle before the first word.
std::vector<PixelRect> readingBands(const std::vector<LaidOutBlock>& blocks, std::size_t wanted);

// Pixels a band reaches beyond its block's outer edges.
inline constexpr int kBandMargin = 4;
// Lines a band holds at least (a block with fewer is one band).
inline constexpr std::size_t kMinimumLinesPerBand = 3;

}  // namespace platform::vision
