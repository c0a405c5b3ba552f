/*
 * Finds ink that no text block covers and attaches it to a nearby block as a new first or last
 * line. The blocks are erased from a copy of the page, the ink left is grouped into rows, and rows
 * that are too solid or fit no block are dropped. Rows are handled from top to bottom, and each
 * accepted one changes its block's lines and box, which the rows after it are measured against.
 */
#include "platform/vision/tesseract/detail/LoneGlyphLines.h"

#include "platform/vision/images/PixPtr.h"

#include <algorithm>
#include <cstddef>
#include <optional>

namespace platform::vision {
namespace {

// Outside the text blocks lie pictures too: more pieces than this are one, not a few
// glyphs, and are left alone.
constexpr l_int32 kMostPieces = 2000;

struct InkRow {
    PixelRect box;
    // Summed over the boxes of the row's pieces, so ink of another piece reaching into such a box
    // counts too.
    long ink = 0;
};

PixelRect unionOf(const PixelRect& first, const PixelRect& second) {
    return {std::min(first.left, second.left), std::min(first.top, second.top), std::max(first.right, second.right),
            std::max(first.bottom, second.bottom)};
}

// The glyphs of one row: they share most of their height, with no more than a glyph's
// height between them.
bool sameRow(const PixelRect& row, const PixelRect& piece) {
    // A row from 0 to 20 and a piece from 8 to 28 overlap by 12, and 24 >= 20 joins them; a piece
    // from 12 to 32 overlaps by 8 and stays out.
    const int overlap = std::min(row.bottom, piece.bottom) - std::max(row.top, piece.top);
    const int gap = std::max(row.left, piece.left) - std::min(row.right, piece.right);
    return 2 * overlap >= std::min(row.height(), piece.height()) && gap <= std::max(row.height(), piece.height());
}

std::vector<InkRow> rowsOutside(const std::vector<LaidOutBlock>& blocks, PIX& binary) {
    const PixPtr outside(pixCopy(nullptr, &binary));
    if (!outside) return {};
    for (const auto& block : blocks) {
        BOX* box = boxCreate(block.box.left, block.box.top, block.box.right - block.box.left,
                             block.box.bottom - block.box.top);
        pixClearInRect(outside.get(), box);
        boxDestroy(&box);
    }
    BOXA* pieces = pixConnCompBB(outside.get(), 8);
    if (pieces == nullptr) return {};
    std::vector<InkRow> rows;
    const l_int32 count = boxaGetCount(pieces);
    // Past kMostPieces the body never runs, so a picture gives no rows at all rather than some of
    // its pieces.
    for (l_int32 index = 0; index < count && count <= kMostPieces; ++index) {
        l_int32 x = 0, y = 0, width = 0, height = 0;
        boxaGetBoxGeometry(pieces, index, &x, &y, &width, &height);
        const PixelRect piece{x, y, x + width, y + height};
        BOX* box = boxCreate(x, y, width, height);
        l_int32 ink = 0;
        pixCountPixelsInRect(outside.get(), box, &ink, nullptr);
        boxDestroy(&box);
        // A piece joins the first row that fits and widens its box for the pieces after it; two
        // rows are never merged later.
        const auto row = std::find_if(rows.begin(), rows.end(), [&](const InkRow& found) {
            return sameRow(found.box, piece);
        });
        if (row == rows.end()) {
            rows.push_back({piece, ink});
        } else {
            row->box = unionOf(row->box, piece);
            row->ink += ink;
        }
    }
    boxaDestroy(&pieces);
    std::sort(rows.begin(), rows.end(), [](const InkRow& first, const InkRow& second) {
        return first.box.top < second.box.top;
    });
    return rows;
}

// Glyphs leave most of their box to the background; an icon or a filled shape does not.
bool glyphLike(const InkRow& row) {
    const long area = static_cast<long>(row.box.right - row.box.left) * row.box.height();
    return area > 0 && 2 * row.ink < area;
}

struct Placement {
    std::size_t block = 0;
    bool below = true;
    int gap = 0;
};

std::optional<Placement> placementOf(const std::vector<LaidOutBlock>& blocks, const InkRow& row) {
    std::optional<Placement> best;
    for (std::size_t index = 0; index < blocks.size(); ++index) {
        const auto& block = blocks[index];
        const int lineHeight = medianLineHeight(block);
        if (lineHeight <= 0) continue;
        const int height = row.box.height();
        const int width = row.box.right - row.box.left;
        // For a line height of 20, a row may be about 12 to 30 tall, up to 60 wide, and reach 20
        // past either side of the block.
        if (height < kLoneLineLowestShare * lineHeight || height > kLoneLineHighestShare * lineHeight) continue;
        if (width > kLoneLineWidthLineHeights * lineHeight) continue;
        if (row.box.left < block.box.left - lineHeight || row.box.right > block.box.right + lineHeight) continue;
        const int below = row.box.top - block.box.bottom;
        const int above = block.box.top - row.box.bottom;
        const bool isBelow = below >= 0;
        const int gap = isBelow ? below : above;
        // Where row and block overlap vertically, both distances are negative, which rules the
        // block out.
        if (gap < 0 || gap > kLoneLineGapLineHeights * lineHeight) continue;
        if (!best || gap < best->gap) best = Placement{index, isBelow, gap};
    }
    return best;
}

}  // namespace

std::vector<LoneGlyphLine> addLoneGlyphLines(std::vector<LaidOutBlock>& blocks, PIX& binary) {
    std::vector<LoneGlyphLine> added;
    if (blocks.empty() || pixGetDepth(&binary) != 1) return added;
    for (const auto& row : rowsOutside(blocks, binary)) {
        if (!glyphLike(row)) continue;
        const auto placement = placementOf(blocks, row);
        if (!placement) continue;
        auto& block = blocks[placement->block];
        if (placement->below) {
            // The neighbour is copied before the row goes in; afterwards back() would be the row
            // itself.
            added.push_back({row.box, block.lines.back(), true});
            block.lines.push_back(row.box);
        } else {
            added.push_back({row.box, block.lines.front(), false});
            block.lines.insert(block.lines.begin(), row.box);
        }
        // Growing the box lets lines chain downwards: with a line height of 20 and a block ending
        // at 100, a row at 110 to 130 brings one starting at 140 within reach.
        block.box = unionOf(block.box, row.box);
    }
    return added;
}

}  // namespace platform::vision
