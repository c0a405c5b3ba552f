#pragma once

#include "platform/vision/images/PixPtr.h"
#include "tests/support/screentext/ScreenTextImage.h"

#include <leptonica/allheaders.h>

#include <cstdint>
#include <stdexcept>
#include <string>
#include <vector>

namespace platform::vision::samples {

// Pages larger than a dialog, made of blocks of screen text placed on a canvas: the
// layouts a reading may share out over several engines.

// Sentences that differ from line to line, so a line read twice or out of place shows.
inline std::vector<std::string> numberedLines(const std::string& label, int first, int count) {
    static const std::vector<std::string> endings{
        "keeps its words in the order they were written.",
        "wraps before the margin and carries on below.",
        "holds a number, a comma and a full stop.",
        "is read once, in its place between the others.",
        "says little, but says it clearly enough.",
    };
    std::vector<std::string> lines;
    for (int line = first; line < first + count; ++line) {
        lines.push_back(label + " line " + std::to_string(line) + " " +
                        endings[static_cast<std::size_t>(line) % endings.size()]);
    }
    return lines;
}

struct PlacedText {
    std::vector<std::string> lines;
    int x = 0;
    int y = 0;
};

inline corvane::test::ScreenTextStyle pageStyle(int pixelSize = 13) {
    corvane::test::ScreenTextStyle style;
    style.font = corvane::test::dejaVuSans();
    style.pixelSize = pixelSize;
    style.margin = 0;
    return style;
}

// A white page of `width` x `height` with each block of text drawn at its place.
inline std::vector<std::uint8_t> composedPage(int width, int height, const std::vector<PlacedText>& blocks,
                                              int pixelSize = 13) {
    PixPtr canvas(pixCreate(width, height, 32));
    if (!canvas) throw std::runtime_error("no canvas");
    pixSetAllArbitrary(canvas.get(), 0xffffff00);
    for (const auto& block : blocks) {
        const auto drawn = corvane::test::renderScreenText(block.lines, pageStyle(pixelSize));
        PixPtr decoded(pixReadMem(drawn.png.data(), drawn.png.size()));
        if (!decoded) throw std::runtime_error("cannot decode a drawn block");
        PixPtr colour(pixConvertTo32(decoded.get()));
        pixRasterop(canvas.get(), block.x, block.y, drawn.width, drawn.height, PIX_SRC, colour.get(), 0, 0);
    }
    return corvane::test::encodePix(canvas.get());
}

// Two columns of 30 lines side by side, as a document viewer shows a page.
inline std::vector<std::uint8_t> twoColumnPage() {
    return composedPage(1100, 560, {{numberedLines("Left", 1, 30), 20, 20}, {numberedLines("Right", 1, 30), 570, 20}});
}

// Paragraphs of four lines, one under the other with a blank line between them.
inline std::vector<std::uint8_t> paragraphsPage() {
    std::vector<PlacedText> blocks;
    for (int paragraph = 0; paragraph < 9; ++paragraph) {
        blocks.push_back({numberedLines("Paragraph " + std::to_string(paragraph + 1), 1, 4), 24, 20 + paragraph * 90});
    }
    return composedPage(560, 20 + 9 * 90, blocks);
}

// A grid of cells, three across, like a table without rules.
inline std::vector<std::uint8_t> gridPage() {
    std::vector<PlacedText> blocks;
    for (int row = 0; row < 30; ++row) {
        for (int column = 0; column < 3; ++column) {
            const std::string cell = "Row " + std::to_string(row + 1) + " column " + std::to_string(column + 1) +
                                     " value " + std::to_string((row + 3) * (column + 7) * 13);
            blocks.push_back({{cell}, 20 + column * 300, 20 + row * 30});
        }
    }
    return composedPage(940, 20 + 30 * 30 + 20, blocks);
}

}  // namespace platform::vision::samples
