#include "platform/vision/tesseract/detail/QuoteShape.h"

#include "platform/vision/images/PixPtr.h"
#include "platform/vision/tesseract/detail/InkRegion.h"

#include <algorithm>
#include <cmath>
#include <memory>
#include <optional>
#include <vector>

namespace platform::vision {
namespace {

// How far the middle of a stroke's lower half may stand from that of its upper half, as a
// share of the stroke's height. Weighed by the grey of its anti-aliased edges, an upright
// stroke's halves stand within 0.006 of its height of each other; the tail of a curly quote
// leans off by 0.06 to 0.11 at 13 to 16 px (DejaVu, Noto, Roboto), and small curly quotes
// (12 px) come close to upright, so the limit stays tight.
constexpr double kMaximumLean = 0.008;
constexpr int kMinimumStrokeHeight = 3;

struct BoxaDeleter {
    void operator()(BOXA* boxa) const noexcept { boxaDestroy(&boxa); }
};

// The ink-weighted mean x of rows [from, to) of `area` on the grey page: anti-aliased
// edges place a stroke to a fraction of a pixel. Absent when the rows hold no ink.
std::optional<double> middleOfRows(PIX& grey, const PixelRect& area, int from, int to, int paper) {
    double sum = 0;
    double weight = 0;
    for (int y = area.top + from; y < area.top + to; ++y) {
        for (int x = area.left; x < area.right; ++x) {
            l_uint32 level = 0;
            if (pixGetPixel(&grey, x, y, &level) != 0) continue;
            const double ink = std::max(0, paper - static_cast<int>(level));
            sum += ink * x;
            weight += ink;
        }
    }
    if (weight <= 0) return std::nullopt;
    return sum / weight;
}

// `area`: the stroke's box on the grey page, a pixel wider on either side for its rim.
bool upright(PIX& grey, const PixelRect& area, int paper) {
    const int height = area.bottom - area.top;
    if (height < kMinimumStrokeHeight) return false;
    const auto top = middleOfRows(grey, area, 0, height / 2, paper);
    const auto bottom = middleOfRows(grey, area, (height + 1) / 2, height, paper);
    if (!top || !bottom) return false;
    return std::abs(*top - *bottom) <= kMaximumLean * height;
}

}  // namespace

bool looksLikeStraightQuote(PIX& grey, const PixelRect& box, std::size_t strokes) {
    if (pixGetDepth(&grey) != 8 || box.right <= box.left || box.bottom <= box.top) return false;
    const PixPtr ink = inkOfRegion(grey, box);
    if (!ink) return false;
    const std::unique_ptr<BOXA, BoxaDeleter> pieces(pixConnCompBB(ink.get(), 8));
    if (!pieces) return false;
    // The largest pieces are the strokes; specks of a neighbour's edge are smaller.
    std::vector<std::pair<l_int32, PixelRect>> pieceBoxes;  // area, box on the page
    for (l_int32 index = 0; index < boxaGetCount(pieces.get()); ++index) {
        l_int32 x = 0, y = 0, width = 0, height = 0;
        boxaGetBoxGeometry(pieces.get(), index, &x, &y, &width, &height);
        pieceBoxes.push_back({width * height,
                           {box.left + x - 1, box.top + y, box.left + x + width + 1, box.top + y + height}});
    }
    if (strokes == 0 || pieceBoxes.size() < strokes) return false;
    std::sort(pieceBoxes.begin(), pieceBoxes.end(), [](const auto& a, const auto& b) { return a.first > b.first; });
    l_int32 paper = 0;
    pixGetExtremeValue(&grey, 1, L_SELECT_MAX, nullptr, nullptr, nullptr, &paper);
    return std::all_of(pieceBoxes.begin(), pieceBoxes.begin() + static_cast<std::ptrdiff_t>(strokes),
                       [&](const auto& piece) { return upright(grey, piece.second, paper); });
}

}  // namespace platform::vision
