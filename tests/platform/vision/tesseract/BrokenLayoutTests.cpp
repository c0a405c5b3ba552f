/*
 * Draws small pages of solid rectangles standing in for characters and asks layoutBreaksText
 * whether a given set of blocks would spoil the reading. The blocks are written by hand to match
 * or miss the drawn ink, so each case isolates one cause: ink outside the lines, or a row divided
 * between blocks.
 */
#include "platform/vision/tesseract/detail/BrokenLayout.h"

#include "platform/vision/images/PixPtr.h"

#include <gtest/gtest.h>

#include <string>

namespace platform::vision {
namespace {

constexpr int kLineHeight = 30;

// A 1-bit page with two rows of ten 20 x 24 "characters" (rows at y 10 and 50), and a 2 px
// speck in its corner.
PixPtr twoRowsOfCharacters() {
    PixPtr page(pixCreate(400, 100, 1));
    for (const int top : {10, 50}) {
        for (int character = 0; character < 10; ++character) {
            // Characters start every 28 px and are 20 px wide, leaving 8 px between them. The
            // tenth starts at 10 + 9 * 28 = 262, so a row's ink ends at 282.
            pixRasterop(page.get(), 10 + character * 28, top, 20, 24, PIX_SET, nullptr, 0, 0);
        }
    }
    pixRasterop(page.get(), 395, 95, 2, 2, PIX_SET, nullptr, 0, 0);
    return page;
}

// Needs at least one line, because the box starts from the first and grows to take in the others.
LaidOutBlock blockOf(std::vector<PixelRect> lines) {
    PixelRect box = lines.front();
    for (const auto& line : lines) {
        box = {std::min(box.left, line.left), std::min(box.top, line.top), std::max(box.right, line.right),
               std::max(box.bottom, line.bottom)};
    }
    return {box, std::move(lines)};
}

// Covers the first row's ink, x 10 to 282 and y 10 to 34, with a few pixels to spare on each side.
const PixelRect kFirstRow{8, 8, 290, 8 + kLineHeight};
const PixelRect kSecondRow{8, 48, 290, 48 + kLineHeight};

TEST(BrokenLayout, LostCharactersAndRowsCutIntoBlocksBreakTheText) {
    struct Case {
        const char* name;
        std::vector<LaidOutBlock> blocks;
        bool breaks;
    };
    // The side by side cut at x 150 falls between the fifth character, ending at 142, and the
    // sixth, starting at 150. No ink is lost there, so the split alone must be what breaks the
    // text.
    const std::vector<Case> cases{
        {"both rows in one block, the speck left out", {blockOf({kFirstRow, kSecondRow})}, false},
        {"a block for each row", {blockOf({kFirstRow}), blockOf({kSecondRow})}, false},
        {"the second row lost", {blockOf({kFirstRow})}, true},
        {"no line at all", {}, true},
        {"the first character lost", {blockOf({{40, 8, 290, 38}, kSecondRow})}, true},
        {"a row cut into two blocks side by side",
         {blockOf({{8, 8, 150, 38}, {8, 48, 150, 78}}), blockOf({{150, 8, 290, 38}, {150, 48, 290, 78}})},
         true},
        {"a block inside another", {blockOf({kFirstRow, kSecondRow}), blockOf({{100, 50, 130, 74}})}, true},
    };
    const auto page = twoRowsOfCharacters();
    for (const auto& testCase : cases) {
        EXPECT_EQ(layoutBreaksText(testCase.blocks, *page), testCase.breaks) << testCase.name;
    }
}

TEST(BrokenLayout, ColumnsFarApartAreNotARowCutInTwo) {
    PixPtr page(pixCreate(600, 60, 1));
    for (const int left : {10, 400}) {
        for (int character = 0; character < 5; ++character) {
            pixRasterop(page.get(), left + character * 28, 10, 20, 24, PIX_SET, nullptr, 0, 0);
        }
    }
    // The blocks are 248 px apart (150 to 398), which makes them columns. In the next check the
    // second block begins at 160, only 10 px away, while the ink is unchanged and still covered,
    // so the distance alone turns the answer.
    EXPECT_FALSE(layoutBreaksText({blockOf({{8, 8, 150, 38}}), blockOf({{398, 8, 540, 38}})}, *page));
    EXPECT_TRUE(layoutBreaksText({blockOf({{8, 8, 150, 38}}), blockOf({{160, 8, 540, 38}})}, *page));
}

}  // namespace
}  // namespace platform::vision
