/*
 * Feeds made-up blocks of text lines to readingBands and joinTables and checks the rectangles that
 * come back. The block helper builds evenly spaced lines, so expected edges can be worked out by
 * hand, while contains and overlap compare rectangles. Band checks walk blocks and bands together
 * to prove order and separation. Table checks look at which blocks merge, and at the rows and box
 * of the result.
 */
#include "platform/vision/tesseract/detail/BlockLayout.h"

#include <gtest/gtest.h>

#include <string>

namespace platform::vision {
namespace {

// A block of `count` lines of `height` pixels, `gap` apart, starting at `top`.
LaidOutBlock block(int left, int top, int right, int count, int height = 20, int gap = 10) {
    // The last line has no gap after it, so one gap is taken off the height: top 10 with 3 lines
    // gives 10 + 3 * 30 - 10 = 90, which is where the line starting at 70 ends.
    LaidOutBlock laidOut{{left, top, right, top + count * (height + gap) - gap}, {}};
    for (int line = 0; line < count; ++line) {
        const int lineTop = top + line * (height + gap);
        // Line ends are ragged by up to two pixels, as in real text: with right at 500 the lines
        // end at 500, 499, 498, 500 and so on. The box keeps the full width, so it holds every
        // line.
        laidOut.lines.push_back({left, lineTop, right - line % 3, lineTop + height});
    }
    return laidOut;
}

// Shared edges count as inside, so a rectangle contains itself.
bool contains(const PixelRect& outer, const PixelRect& inner) {
    return outer.left <= inner.left && outer.top <= inner.top && inner.right <= outer.right &&
           inner.bottom <= outer.bottom;
}

// Right and bottom edges are exclusive: bands that merely touch, one ending at 87 and the next
// starting there, do not overlap.
bool overlap(const PixelRect& first, const PixelRect& second) {
    return first.left < second.right && second.left < first.right && first.top < second.bottom &&
           second.top < first.bottom;
}

TEST(BlockLayout, BandsCoverEveryLineOnceInReadingOrder) {
    struct Case {
        const char* name;
        std::vector<LaidOutBlock> blocks;
        std::size_t wanted;
        // Can be lower than wanted: seven lines in bands of at most two give 2 + 2 + 2 + 1, so
        // four bands although twelve were asked for.
        std::size_t bands;
    };
    const std::vector<Case> cases{
        {"one block, one band wanted", {block(10, 10, 500, 30)}, 1, 1},
        {"one block cut in twelve", {block(10, 10, 500, 60)}, 12, 12},
        {"two columns, twelve wanted", {block(10, 10, 500, 30), block(560, 10, 1050, 30)}, 12, 12},
        {"columns of unequal length", {block(10, 10, 500, 40), block(560, 10, 1050, 5)}, 12, 11},
        {"a small page, in bands of two lines at most", {block(10, 10, 500, 7)}, 12, 4},
        {"a block of three lines, in two bands", {block(10, 10, 500, 3)}, 12, 2},
        {"a small page on one engine, in one band", {block(10, 10, 500, 3)}, 1, 1},
        {"short blocks stay whole", {block(10, 10, 300, 1), block(10, 60, 300, 2), block(400, 10, 700, 2)}, 12, 3},
        {"nothing laid out", {}, 12, 0},
    };
    for (const auto& [name, blocks, wanted, expectedBands] : cases) {
        SCOPED_TRACE(name);
        const auto bands = readingBands(blocks, wanted);
        EXPECT_EQ(bands.size(), expectedBands);
        // Walking the bands in order meets every line once, in the blocks' order.
        std::size_t band = 0;
        // The band index only moves forward. A line stays in the current band if that band
        // contains it, otherwise the search goes on to later bands, so bands out of reading order
        // run the index off the end and fail the assertion below.
        for (std::size_t index = 0; index < blocks.size(); ++index) {
            for (const auto& line : blocks[index].lines) {
                while (band < bands.size() && !contains(bands[band], line)) ++band;
                ASSERT_LT(band, bands.size()) << "block " << index << ", line at " << line.top;
                // No other band may touch even part of this line, or its text would be read twice.
                for (std::size_t other = 0; other < bands.size(); ++other) {
                    if (other == band) continue;
                    EXPECT_FALSE(overlap(bands[other], line)) << "band " << other;
                }
            }
            // Without this step, one band spanning two blocks would pass the walk.
            ++band;  // the next block starts a band of its own
        }
        for (std::size_t first = 0; first < bands.size(); ++first) {
            // Bands reach past their blocks' edges, so they must be cut off at the page's zero
            // coordinates. The page's size is not passed in, so only these two sides can be
            // checked.
            EXPECT_GE(bands[first].left, 0);
            EXPECT_GE(bands[first].top, 0);
            for (std::size_t second = first + 1; second < bands.size(); ++second) {
                EXPECT_FALSE(overlap(bands[first], bands[second])) << first << " and " << second;
            }
        }
    }
}

TEST(BlockLayout, BandsMeetHalfWayBetweenLinesAndReachPastTheBlocksEdges) {
    // Six lines shared between two bands make three each. The cut between them falls at (82 + 92)
    // / 2 = 87.
    const auto bands = readingBands({block(3, 2, 500, 6)}, 2);
    ASSERT_EQ(bands.size(), 2U);
    // Lines 0-2 and 3-5: the gap between lines 2 and 3 runs from 82 to 92; the block from
    // 2 to 172, cut off at the page's top left edge.
    EXPECT_EQ(bands[0], (PixelRect{0, 0, 500 + kBandMargin, 87}));
    // Starts exactly where the first band ends, so no pixel row is skipped or shared. The margin
    // is added at the block's outer edges, not at the cut between bands.
    EXPECT_EQ(bands[1], (PixelRect{0, 87, 500 + kBandMargin, 172 + kBandMargin}));
}

TEST(BlockLayout, ColumnsWhoseLinesStandOnOneAnothersRowsJoinIntoOneTable) {
    struct Case {
        const char* name;
        std::vector<LaidOutBlock> blocks;
        std::vector<std::size_t> blockLines;  // after joining
    };
    // A heading over a listing whose columns the layout cut apart (lines 20 px, 30 apart).
    const auto heading = block(10, 10, 400, 1);
    // The distance between columns separates similar cases: the values start 30 px after their
    // labels (400 to 430) and join, while the running text has 60 px (500 to 560) or 80 px (250 to
    // 330) between columns and stays apart. In the listing, columns of 6, 6, 2 and 6 lines become
    // one table of six rows, because lines at the same height merge instead of adding up.
    const std::vector<Case> cases{
        {"narrow columns of a listing, and one the layout left out between them",
         {heading, block(10, 60, 150, 6), block(180, 60, 230, 6), block(420, 60, 470, 2), block(500, 60, 700, 6)},
         {1, 6}},
        {"a column of values beside their labels", {block(10, 10, 400, 4), block(430, 10, 520, 4)}, {4}},
        {"two columns of running text stay apart", {block(10, 10, 500, 6), block(560, 10, 1050, 6)}, {6, 6}},
        {"short columns of running text stay apart too", {block(10, 10, 250, 6), block(330, 10, 570, 6)}, {6, 6}},
        {"a wider column close to the next is a table's", {block(10, 10, 250, 6), block(280, 10, 900, 6)}, {6}},
        {"a narrow column beside lines of another pitch stays apart",
         {block(10, 10, 500, 6, 20, 10), block(560, 10, 650, 4, 20, 25)},
         {6, 4}},
        {"blocks one over the other stay apart", {block(10, 10, 150, 3), block(10, 110, 150, 3)}, {3, 3}},
    };
    for (const auto& [name, blocks, blockLines] : cases) {
        SCOPED_TRACE(name);
        // joinTables changes the vector in place, so it works on a copy and the original count
        // stays available for comparison.
        auto joined = blocks;
        const bool anyJoined = joinTables(joined);
        // The return value must agree with the result: true exactly when there are fewer blocks
        // than before.
        EXPECT_EQ(anyJoined, joined.size() < blocks.size());
        std::vector<std::size_t> lines;
        for (const auto& table : joined) lines.push_back(table.lines.size());
        // Compares the line counts in block order, so a joined table in the wrong place fails as
        // well.
        EXPECT_EQ(lines, blockLines);
        for (const auto& table : joined) {
            for (const auto& line : table.lines) EXPECT_TRUE(contains(table.box, line));
        }
    }
    // The joined table's rows reach across every column, and its box over all of them.
    std::vector<LaidOutBlock> listing{heading, block(10, 60, 150, 6), block(180, 60, 230, 6), block(500, 60, 700, 6)};
    // The indexing below needs two blocks, so a failed join has to stop the test here.
    ASSERT_TRUE(joinTables(listing));
    ASSERT_EQ(listing.size(), 2U);
    EXPECT_EQ(listing[0].box, heading.box);
    // Left comes from the first column and right from the last. The bottom is 60 + 6 * 30 - 10 =
    // 230.
    EXPECT_EQ(listing[1].box, (PixelRect{10, 60, 700, 230}));
    EXPECT_EQ(listing[1].lines[0], (PixelRect{10, 60, 700, 80}));
    // The sixth row starts at 60 + 5 * 30 = 210. It ends at 698, not 700, because the last
    // column's line at index 5 is 5 % 3 = 2 px short: a row spans its own lines, not the table's
    // box.
    EXPECT_EQ(listing[1].lines[5], (PixelRect{10, 210, 698, 230}));
}

}  // namespace
}  // namespace platform::vision
