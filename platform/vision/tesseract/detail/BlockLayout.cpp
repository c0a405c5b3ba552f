#include "platform/vision/tesseract/detail/BlockLayout.h"

#include <tesseract/pageiterator.h>
#include <tesseract/publictypes.h>

#include <algorithm>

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

}  // namespace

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
