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

// The median height of the block's lines; 0 for a block without lines.
int medianLineHeight(const LaidOutBlock& block);

// Joins the text blocks that are the columns of one table into one block whose lines are
// the table's rows, in place; returns whether any were joined. The automatic layout cuts
// aligned columns (a terminal's `ls -l`, `ps` or `df`, a dialog's values beside their
// labels) into blocks of their own, reads them one after the other, and leaves out the
// columns it takes for something other than text (a column of right-aligned sizes, a
// column of short day numbers). Blocks side by side are one table when the lines of the
// one stand on the lines of the other, and at least one of them is narrow, as a column of
// values is and a column of running text is not (or not much wider, and close to the
// other); any other block inside the table's box joins it too. A joined block stands where the first of its blocks stood.
bool joinTables(std::vector<LaidOutBlock>& blocks);

// Cuts the blocks into about `wanted` bands of whole consecutive lines, each read on its
// own as a single block: in reading order, every line in exactly one band, a band never
// straddling two blocks. A band reaches half way into the gap to the lines beside it (and
// a little beyond its block's outer edges, so ink on the edge is not cut), which keeps
// the lines whole without taking in a piece of the next. On a page with more lines than
// `wanted` bands of `kLinesPerBand` hold, bands hold at least a `wanted`th of the lines
// each (the fewer the cuts, the fewer lines read apart from the rest of their block). On
// a smaller page a block's lines are shared evenly over bands of at most `kLinesPerBand`:
// two lines read together read as they do in the whole page, a line read alone now and
// then does not (its ink thresholded and its letters measured on their own), so only a
// block of one line, or of an odd number, has a band of one line.
std::vector<PixelRect> readingBands(const std::vector<LaidOutBlock>& blocks, std::size_t wanted);

// Widest a table's column is for the blocks beside it to count as a table, in its lines'
// heights: about 15 characters of a monospace font (permissions, sizes, dates, short
// names), where a newspaper-like column of running text stands 12 and more. A column up
// to the wider limit counts when the gap beside it is a terminal's space or two, not a
// page's gutter (a few ems).
inline constexpr double kTableColumnLineHeights = 9;
inline constexpr double kCloseTableColumnLineHeights = 14;
inline constexpr double kTableGapLineHeights = 2;
// Pixels a band reaches beyond its block's outer edges.
inline constexpr int kBandMargin = 4;
// Lines a band of a small page holds at most.
inline constexpr std::size_t kLinesPerBand = 2;

}  // namespace platform::vision
