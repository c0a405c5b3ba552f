#include "platform/vision/tesseract/detail/BlockLayout.h"

#include "platform/vision/tesseract/detail/MedianOf.h"

#include <tesseract/pageiterator.h>
#include <tesseract/publictypes.h>

#include <algorithm>
#include <numeric>

namespace platform::vision {
namespace {

PixelRect boxAt(const tesseract::PageIterator& layout, tesseract::PageIteratorLevel level) {
    PixelRect box;
    if (!layout.BoundingBox(level, &box.left, &box.top, &box.right, &box.bottom)) return {};
    return box;
}

std::size_t ceilingOf(std::size_t count, std::size_t divisor) { return (count + divisor - 1) / divisor; }

std::size_t totalLines(const std::vector<LaidOutBlock>& blocks) {
    std::size_t lines = 0;
    for (const auto& block : blocks) lines += block.lines.size();
    return lines;
}

// The rectangle of lines [first, last) of `block`.
PixelRect band(const LaidOutBlock& block, std::size_t first, std::size_t last) {
    const auto& lines = block.lines;
    PixelRect rect{block.box.left - kBandMargin, 0, block.box.right + kBandMargin, 0};
    for (std::size_t index = first; index < last; ++index) {
        rect.left = std::min(rect.left, lines[index].left - kBandMargin);
        rect.right = std::max(rect.right, lines[index].right + kBandMargin);
    }
    rect.top = first == 0 ? std::min(block.box.top, lines[first].top) - kBandMargin
                          : (lines[first - 1].bottom + lines[first].top) / 2;
    rect.bottom = last == lines.size() ? std::max(block.box.bottom, lines[last - 1].bottom) + kBandMargin
                                       : (lines[last - 1].bottom + lines[last].top) / 2;
    rect.left = std::max(rect.left, 0);
    rect.top = std::max(rect.top, 0);
    return rect;
}

int verticalOverlap(const PixelRect& first, const PixelRect& second) {
    return std::min(first.bottom, second.bottom) - std::max(first.top, second.top);
}

PixelRect unionOf(const PixelRect& first, const PixelRect& second) {
    return {std::min(first.left, second.left), std::min(first.top, second.top), std::max(first.right, second.right),
            std::max(first.bottom, second.bottom)};
}

bool intersect(const PixelRect& first, const PixelRect& second) {
    return first.left < second.right && second.left < first.right && first.top < second.bottom &&
           second.top < first.bottom;
}

bool narrow(const LaidOutBlock& block, double lineHeights) {
    const int lineHeight = medianLineHeight(block);
    return lineHeight > 0 && block.box.right - block.box.left <= lineHeights * lineHeight;
}

// The blocks stand no further apart than a terminal's columns do.
bool close(const LaidOutBlock& first, const LaidOutBlock& second) {
    const int gap = std::max(first.box.left, second.box.left) - std::min(first.box.right, second.box.right);
    const int lineHeight = std::min(medianLineHeight(first), medianLineHeight(second));
    return gap <= kTableGapLineHeights * lineHeight;
}

// Two lines of one row: each covers most of the other's height, and their middles are
// close (a word with a descender beside one without still stands on the same row).
bool sameRow(const PixelRect& first, const PixelRect& second) {
    const int lower = std::min(first.height(), second.height());
    const int higher = std::max(first.height(), second.height());
    const int middles = std::abs((first.top + first.bottom) - (second.top + second.bottom)) / 2;
    return lower > 0 && 5 * verticalOverlap(first, second) >= 3 * lower && 10 * middles <= 3 * higher;
}

bool sideBySide(const LaidOutBlock& first, const LaidOutBlock& second) {
    const bool apart = first.box.right <= second.box.left || second.box.right <= first.box.left;
    return apart && verticalOverlap(first.box, second.box) > 0;
}

// Most lines of the block with fewer lines (at least two, unless it has one) stand on a
// line of the other.
bool linesAlign(const LaidOutBlock& first, const LaidOutBlock& second) {
    const auto& fewer = first.lines.size() <= second.lines.size() ? first : second;
    const auto& more = &fewer == &first ? second : first;
    const auto aligned = std::count_if(fewer.lines.begin(), fewer.lines.end(), [&](const PixelRect& line) {
        return std::any_of(more.lines.begin(), more.lines.end(),
                           [&](const PixelRect& other) { return sameRow(line, other); });
    });
    const auto lines = static_cast<std::ptrdiff_t>(fewer.lines.size());
    return aligned >= std::min<std::ptrdiff_t>(2, lines) && 5 * aligned >= 3 * lines;
}

bool columnsOfOneTable(const LaidOutBlock& first, const LaidOutBlock& second) {
    const bool narrowColumn = narrow(first, kTableColumnLineHeights) || narrow(second, kTableColumnLineHeights);
    const bool closeColumn =
        (narrow(first, kCloseTableColumnLineHeights) || narrow(second, kCloseTableColumnLineHeights)) &&
        close(first, second);
    return (narrowColumn || closeColumn) && sideBySide(first, second) && linesAlign(first, second);
}

// The table's rows: its lines from top to bottom, those of one row made one.
std::vector<PixelRect> rowsOf(std::vector<PixelRect> lines) {
    std::sort(lines.begin(), lines.end(), [](const PixelRect& first, const PixelRect& second) {
        return first.top < second.top;
    });
    std::vector<PixelRect> rows;
    for (const auto& line : lines) {
        if (!rows.empty() && 2 * verticalOverlap(rows.back(), line) >= std::min(rows.back().height(), line.height())) {
            rows.back() = unionOf(rows.back(), line);
        } else {
            rows.push_back(line);
        }
    }
    return rows;
}

class Groups {
public:
    explicit Groups(std::size_t count) : parent_(count) { std::iota(parent_.begin(), parent_.end(), 0); }

    std::size_t find(std::size_t index) {
        while (parent_[index] != index) index = parent_[index] = parent_[parent_[index]];
        return index;
    }

    void join(std::size_t first, std::size_t second) { parent_[find(second)] = find(first); }

private:
    std::vector<std::size_t> parent_;
};

}  // namespace

int medianLineHeight(const LaidOutBlock& block) {
    std::vector<int> heights;
    for (const auto& line : block.lines) heights.push_back(line.height());
    return medianOf(std::move(heights));
}

bool joinTables(std::vector<LaidOutBlock>& blocks) {
    const std::size_t count = blocks.size();
    Groups groups(count);
    std::vector<bool> inTable(count, false);
    for (std::size_t first = 0; first < count; ++first) {
        for (std::size_t second = first + 1; second < count; ++second) {
            if (!columnsOfOneTable(blocks[first], blocks[second])) continue;
            groups.join(first, second);
            inTable[first] = inTable[second] = true;
        }
    }
    if (std::find(inTable.begin(), inTable.end(), true) == inTable.end()) return false;
    // A block inside a table's box is a piece of it the layout cut differently; read apart
    // it would be read twice.
    for (bool grown = true; grown;) {
        grown = false;
        std::vector<PixelRect> boxes(count);
        for (std::size_t index = 0; index < count; ++index) {
            if (!inTable[index]) continue;
            const std::size_t root = groups.find(index);
            boxes[root] = boxes[root] == PixelRect{} ? blocks[index].box : unionOf(boxes[root], blocks[index].box);
        }
        for (std::size_t index = 0; index < count; ++index) {
            for (std::size_t root = 0; root < count; ++root) {
                if (!inTable[root] || groups.find(root) != root || groups.find(index) == root) continue;
                if (!intersect(boxes[root], blocks[index].box)) continue;
                groups.join(root, index);
                inTable[index] = true;
                grown = true;
            }
        }
    }
    std::vector<LaidOutBlock> joined;
    std::vector<std::size_t> placeOf(count, count);
    for (std::size_t index = 0; index < count; ++index) {
        const std::size_t root = groups.find(index);
        if (!inTable[index]) {
            joined.push_back(std::move(blocks[index]));
        } else if (placeOf[root] == count) {
            placeOf[root] = joined.size();
            joined.push_back(std::move(blocks[index]));
        } else {
            auto& table = joined[placeOf[root]];
            table.box = unionOf(table.box, blocks[index].box);
            table.lines.insert(table.lines.end(), blocks[index].lines.begin(), blocks[index].lines.end());
        }
    }
    for (std::size_t root = 0; root < count; ++root) {
        if (placeOf[root] != count) joined[placeOf[root]].lines = rowsOf(std::move(joined[placeOf[root]].lines));
    }
    blocks = std::move(joined);
    return true;
}

std::vector<LaidOutBlock> textBlocks(tesseract::PageIterator& layout) {
    std::vector<LaidOutBlock> blocks;
    bool inText = false;
    // A line's box leaves out the dots over its i and j and the accents under it unless
    // asked for them; a band cut between lines by those boxes would slice them off.
    layout.SetBoundingBoxComponents(true, true);
    layout.Begin();
    do {
        if (layout.IsAtBeginningOf(tesseract::RIL_BLOCK)) {
            inText = PTIsTextType(layout.BlockType());
            if (inText) blocks.push_back({boxAt(layout, tesseract::RIL_BLOCK), {}});
        }
        if (inText) blocks.back().lines.push_back(boxAt(layout, tesseract::RIL_TEXTLINE));
    } while (layout.Next(tesseract::RIL_TEXTLINE));
    std::erase_if(blocks, [](const LaidOutBlock& block) { return block.lines.empty(); });
    return blocks;
}

std::vector<PixelRect> readingBands(const std::vector<LaidOutBlock>& blocks, std::size_t wanted) {
    const std::size_t perBand =
        std::max(kLinesPerBand, ceilingOf(totalLines(blocks), std::max<std::size_t>(wanted, 1)));
    std::vector<PixelRect> bands;
    for (const auto& block : blocks) {
        const std::size_t count = block.lines.size();
        if (count == 0) continue;
        // Bands of one block share its lines evenly: on a page of many lines none shorter
        // than `perBand` (the fewer the cuts, the fewer lines read apart from the rest of
        // their block), on a small one none longer than `kLinesPerBand`.
        const std::size_t parts =
            perBand == kLinesPerBand ? ceilingOf(count, perBand) : std::max<std::size_t>(1, count / perBand);
        for (std::size_t part = 0; part < parts; ++part) {
            bands.push_back(band(block, part * count / parts, (part + 1) * count / parts));
        }
    }
    return bands;
}

}  // namespace platform::vision
