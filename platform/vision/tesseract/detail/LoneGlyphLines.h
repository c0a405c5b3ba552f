#pragma once

#include "platform/vision/tesseract/detail/BlockLayout.h"

#include <leptonica/allheaders.h>

#include <vector>

namespace platform::vision {

// A line the layout left out, and the line of its block it stands next to.
struct LoneGlyphLine {
    PixelRect box;
    PixelRect neighbour;
    bool below = true;  // whether it stands under its neighbour
};

// Adds to the text blocks the short lines the automatic layout left out beside them, in
// place; returns the lines added, from top to bottom. The layout leaves out a line of one or two narrow
// glyphs standing apart from the rest: the "}" closing a block of code, the "];" closing a
// list, between blocks or under the last one. Ink outside every text block, as tall as the
// block's lines, a few glyphs wide, within the block's width and no more than about a line
// above or below it, is such a line; it becomes the block's first or last line. `binary`
// is the engine's own black-and-white page, in the coordinates of the blocks.
std::vector<LoneGlyphLine> addLoneGlyphLines(std::vector<LaidOutBlock>& blocks, PIX& binary);

// A lone line is at most this many of its block's line heights wide, and stands between
// these shares of their height tall.
inline constexpr double kLoneLineWidthLineHeights = 3;
inline constexpr double kLoneLineLowestShare = 0.6;
inline constexpr double kLoneLineHighestShare = 1.5;
// and no more than this many line heights above or below its block.
inline constexpr double kLoneLineGapLineHeights = 1;

}  // namespace platform::vision
