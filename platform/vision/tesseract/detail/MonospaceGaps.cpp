#include "platform/vision/tesseract/detail/MonospaceGaps.h"

#include "platform/vision/tesseract/detail/InkRegion.h"
#include "platform/vision/tesseract/detail/MedianOf.h"

#include <algorithm>
#include <cmath>
#include <complex>
#include <numbers>
#include <utility>

namespace platform::vision {
namespace {

// The cell widths tried, as shares of the line's height (a monospace cell is about 0.6 of
// the font's size; a word of small letters alone is about half as tall as the font's size)
constexpr double kNarrowestCell = 0.25;
constexpr double kWidestCell = 1.25;
// around the distance most glyphs stand from the next, in steps small enough to keep a
// long line's glyphs on their cells.
constexpr double kPitchSearch = 0.15;
constexpr double kPitchStep = 0.02;  // pixels
// A run of ink wider than a cell is two glyphs or more run together; its middle says
// nothing of where a cell's middle is.
constexpr double kSingleGlyphWidth = 1.05;
// Brackets and slashes reach a little above and below a line's letters; a mark far taller
// is no glyph of the line.
constexpr double kTallestGlyph = 1.5;

double middleOf(const InkRun& run) { return (run.left + run.right) / 2.0; }

// How far the middle of `run` falls off the nearest middle of the grid, in cells (from
// -0.5 to 0.5).
double offGrid(const InkRun& run, const CharacterGrid& grid) {
    const double cells = (middleOf(run) - grid.origin) / grid.pitch - 0.5;
    return cells - std::round(cells);
}

// The grid of cells `pitch` wide whose middles the glyphs' middles are nearest, and how
// near: 1 when every middle falls on one, about 0 for middles spread evenly.
std::pair<CharacterGrid, double> bestGridOf(const std::vector<InkRun>& runs, double pitch) {
    std::complex<double> sum;
    for (const auto& run : runs) sum += std::polar(1.0, 2.0 * std::numbers::pi * middleOf(run) / pitch);
    const double phase = std::arg(sum) / (2.0 * std::numbers::pi);
    return {{pitch, phase * pitch - pitch / 2.0}, std::abs(sum) / static_cast<double>(runs.size())};
}

// The distance from one glyph's middle to the next that comes most often: within the
// words of a monospace line, one cell.
double usualStep(const std::vector<InkRun>& runs) {
    std::vector<double> steps;
    for (std::size_t index = 1; index < runs.size(); ++index) {
        steps.push_back(middleOf(runs[index]) - middleOf(runs[index - 1]));
    }
    // Steps across spaces are two cells or more: the narrower half of them are within words.
    std::sort(steps.begin(), steps.end());
    steps.resize((steps.size() + 1) / 2);
    return medianOf(std::move(steps));
}

bool blankRow(PIX& ink, l_int32 row) {
    const l_uint32* line = pixGetData(&ink) + row * pixGetWpl(&ink);
    for (l_int32 x = 0; x < pixGetWidth(&ink); ++x) {
        if (GET_DATA_BIT(line, x) != 0) return false;
    }
    return true;
}

// The first row of the line's own glyphs: the rows above its baseline up to the first that
// holds no ink. The engine's boxes may reach into the lines above and below, whose ink
// would fill the line's gaps.
l_int32 firstRowOfLine(PIX& ink) {
    l_int32 row = pixGetHeight(&ink);
    while (row > 0 && blankRow(ink, row - 1)) --row;
    while (row > 0 && !blankRow(ink, row - 1)) --row;
    return row;
}

std::vector<InkRun> inkRunsOf(PIX& ink, int left) {
    std::vector<InkRun> runs;
    const l_int32 width = pixGetWidth(&ink);
    const l_int32 height = pixGetHeight(&ink);
    const l_int32 top = firstRowOfLine(ink);
    const l_int32 wordsPerLine = pixGetWpl(&ink);
    const l_uint32* data = pixGetData(&ink);
    bool inRun = false;
    for (l_int32 x = 0; x <= width; ++x) {
        bool inked = false;
        for (l_int32 y = top; x < width && y < height && !inked; ++y) {
            inked = GET_DATA_BIT(data + y * wordsPerLine, x) != 0;
        }
        if (inked && !inRun) runs.push_back({left + x, left + x});
        if (inked) runs.back().right = left + x;
        inRun = inked;
    }
    return runs;
}

// The stretch of paper between two runs of ink that the gap between the boxes of two words
// lies in: the widest one reaching into the columns from the end of the one box to the
// start of the other (they may overlap). Returns the last column of ink before it and the
// first after; none where no paper lies there.
std::optional<std::pair<int, int>> inkAround(const std::vector<InkRun>& runs, const LineWord& before,
                                             const LineWord& after) {
    const int from = std::min(before.box.right, after.box.left);
    const int to = std::max(before.box.right, after.box.left);
    std::optional<std::pair<int, int>> widest;
    for (std::size_t index = 1; index < runs.size(); ++index) {
        const int paperFrom = runs[index - 1].right + 1;
        const int paperTo = runs[index].left - 1;
        if (paperTo < from || paperFrom > to) continue;
        if (!widest || runs[index].left - runs[index - 1].right > widest->second - widest->first) {
            widest = std::pair{runs[index - 1].right, runs[index].left};
        }
    }
    return widest;
}

}  // namespace

std::optional<CharacterGrid> characterGridOf(const std::vector<InkRun>& runs, int lineHeight) {
    if (runs.size() < kGridGlyphs || lineHeight <= 0) return std::nullopt;
    const double step = usualStep(runs);
    if (step < kNarrowestCell * lineHeight || step > kWidestCell * lineHeight) return std::nullopt;
    std::pair<CharacterGrid, double> best{{step, 0.0}, -1.0};
    for (double pitch = step * (1.0 - kPitchSearch); pitch <= step * (1.0 + kPitchSearch); pitch += kPitchStep) {
        auto found = bestGridOf(runs, pitch);
        if (found.second > best.second) best = found;
    }
    const CharacterGrid grid = best.first;
    std::size_t glyphs = 0, onGrid = 0;
    for (const auto& run : runs) {
        if (run.right - run.left + 1 > kSingleGlyphWidth * grid.pitch) continue;
        ++glyphs;
        if (std::abs(offGrid(run, grid)) <= kGridTolerance) ++onGrid;
    }
    const bool agreed = best.second >= kGridAgreement &&
                        static_cast<double>(onGrid) >= kGridShare * static_cast<double>(glyphs);
    if (glyphs < kGridGlyphs || !agreed) return std::nullopt;
    return grid;
}

bool holdsEmptyCell(const CharacterGrid& grid, int inkBefore, int inkAfter) {
    const double fringe = kCellFringe * grid.pitch;
    // The first cell whose inner part starts after the ink before.
    const double cell = std::floor((inkBefore - grid.origin - fringe) / grid.pitch) + 1.0;
    const double innerEnd = grid.origin + (cell + 1.0) * grid.pitch - fringe;
    return innerEnd < inkAfter;
}

bool dropSpacesWithoutEmptyCell(std::vector<LineWord>& words, PIX& grey, int baseline) {
    if (std::none_of(words.begin() + (words.empty() ? 0 : 1), words.end(),
                     [](const LineWord& word) { return word.spaceBefore; })) {
        return false;
    }
    std::vector<int> heights;
    for (const auto& word : words) heights.push_back(word.box.bottom - word.box.top);
    const int usualHeight = medianOf(std::move(heights));
    // The rows of the line's glyphs down to its baseline (below it only descenders and the
    // tails of commas, and maybe the next line), but not those of a mark far taller than the
    // rest (a frame's edge).
    PixelRect band{words.front().box.left, words.front().box.bottom, words.front().box.right, words.front().box.top};
    for (const auto& word : words) {
        band.left = std::min(band.left, word.box.left);
        band.right = std::max(band.right, word.box.right);
        if (word.box.bottom - word.box.top > kTallestGlyph * usualHeight) continue;
        band.top = std::min(band.top, word.box.top);
        band.bottom = std::max(band.bottom, word.box.bottom);
    }
    if (baseline > band.top) band.bottom = std::min(band.bottom, baseline + 1);
    if (band.bottom <= band.top || band.right <= band.left) return false;
    const PixPtr ink = inkOfRegion(grey, band);
    if (!ink) return false;
    const auto runs = inkRunsOf(*ink, band.left);
    const auto grid = characterGridOf(runs, band.bottom - band.top);
    if (!grid) return false;
    bool dropped = false;
    for (std::size_t index = 1; index < words.size(); ++index) {
        auto& word = words[index];
        if (!word.spaceBefore) continue;
        const auto around = inkAround(runs, words[index - 1], word);
        if (around && !holdsEmptyCell(*grid, around->first, around->second)) {
            word.spaceBefore = false;
            dropped = true;
        }
    }
    return dropped;
}

}  // namespace platform::vision
