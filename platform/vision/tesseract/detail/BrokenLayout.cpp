#include "platform/vision/tesseract/detail/BrokenLayout.h"

#include "platform/vision/tesseract/detail/MedianOf.h"

#include <algorithm>
#include <cstddef>

namespace platform::vision {
namespace {

int medianLineHeight(const std::vector<LaidOutBlock>& blocks) {
    std::vector<int> heights;
    for (const auto& block : blocks) {
        for (const auto& line : block.lines) heights.push_back(line.height());
    }
    return medianOf(std::move(heights));
}

bool inside(const PixelRect& outer, int x, int y) {
    return x >= outer.left && x < outer.right && y >= outer.top && y < outer.bottom;
}

bool onAnyLine(const std::vector<LaidOutBlock>& blocks, int x, int y) {
    for (const auto& block : blocks) {
        for (const auto& line : block.lines) {
            if (inside(line, x, y)) return true;
        }
    }
    return false;
}

// Whether a shape of ink about as tall as a character (a third of a line or more, the
// strokes of Han and Hangul among them; without lines to measure by, any shape but a speck)
// stands outside every line.
bool losesCharacters(const std::vector<LaidOutBlock>& blocks, PIX& binary, int lineHeight) {
    BOXA* shapes = pixConnCompBB(&binary, 8);
    if (shapes == nullptr) return false;
    std::size_t lost = 0;
    for (l_int32 index = 0; index < boxaGetCount(shapes); ++index) {
        l_int32 x = 0, y = 0, width = 0, height = 0;
        boxaGetBoxGeometry(shapes, index, &x, &y, &width, &height);
        const bool characterSized = lineHeight > 0 ? height * 3 >= lineHeight && height <= 2 * lineHeight
                                                   : height >= 4 && width <= 4 * height;
        if (characterSized && !onAnyLine(blocks, x + width / 2, y + height / 2)) ++lost;
    }
    boxaDestroy(&shapes);
    return lost > 0;
}

// Two blocks that share a row of text with less than a line's height between them, or
// that overlap.
bool splitRow(const PixelRect& one, const PixelRect& other, int lineHeight) {
    const int sharedRows = std::min(one.bottom, other.bottom) - std::max(one.top, other.top);
    if (sharedRows * 2 < std::min(one.height(), other.height())) return false;
    const int gap = std::max(one.left, other.left) - std::min(one.right, other.right);
    return gap < lineHeight;
}

bool splitsRows(const std::vector<LaidOutBlock>& blocks, int lineHeight) {
    for (std::size_t first = 0; first < blocks.size(); ++first) {
        for (std::size_t second = first + 1; second < blocks.size(); ++second) {
            if (splitRow(blocks[first].box, blocks[second].box, lineHeight)) return true;
        }
    }
    return false;
}

}  // namespace

bool layoutBreaksText(const std::vector<LaidOutBlock>& blocks, PIX& binary) {
    if (pixGetDepth(&binary) != 1) return false;
    const int lineHeight = medianLineHeight(blocks);
    return splitsRows(blocks, lineHeight) || losesCharacters(blocks, binary, lineHeight);
}

}  // namespace platform::vision
