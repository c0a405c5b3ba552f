#include "platform/vision/tesseract/detail/LayoutEstimate.h"

#include "platform/vision/images/PixPtr.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

namespace platform::vision {
namespace {

// A 1-bit page drawn from rows of text: '#' is ink.
PixPtr page(const std::vector<std::string>& rows) {
    PixPtr pix(pixCreate(static_cast<int>(rows.front().size()), static_cast<int>(rows.size()), 1));
    for (std::size_t y = 0; y < rows.size(); ++y) {
        for (std::size_t x = 0; x < rows[y].size(); ++x) {
            if (rows[y][x] == '#') pixSetPixel(pix.get(), static_cast<int>(x), static_cast<int>(y), 1);
        }
    }
    return pix;
}

// Every shape of ink has an outline, and so has every hole in one; the paper around them
// all counts once. Ink touching at a corner is one shape, and a hole is closed by ink that
// touches at corners only.
TEST(LayoutEstimate, CountsTheOutlinesOfShapesAndOfTheirHoles) {
    const std::vector<std::pair<std::vector<std::string>, std::int64_t>> cases{
        {{"......", "......", "......"}, 1},
        {{"......", ".##...", ".##..#"}, 3},
        {{"......", ".#....", "..#...", "...#..", "......"}, 2},
        {{"#####.", "#...#.", "#####."}, 3},
        {{"......", "..#...", ".#.#..", "..#...", "......"}, 3},
        {{"#.#.#.", "......", "#.#.#."}, 7},
    };
    for (const auto& [rows, outlines] : cases) {
        std::string picture;
        for (const auto& row : rows) picture += row + "|";
        SCOPED_TRACE(picture);
        const PixPtr pix = page(rows);
        EXPECT_EQ(pageOutlines(*pix), outlines);
    }
}

}  // namespace
}  // namespace platform::vision
