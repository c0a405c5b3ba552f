#include "platform/vision/tesseract/detail/QuoteShape.h"

#include "platform/vision/tesseract/detail/InkRegion.h"

#include <algorithm>
#include <cmath>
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
// The strokes the engine's box missed are those of quotes at 13 to 17 px, 5 to 7 px tall
// once enlarged, where a pixel's grey moves a half's middle further: straight ones lean up
// to 0.0102 of their height (Liberation Sans at 14 px) and curly ones no less than 0.016
// (Liberation Serif at 13 px), measured over five faces at 12 to 17 px, light and dark.
constexpr double kMaximumLeanOfSmallStrokes = 0.012;
constexpr int kMinimumStrokeHeight = 3;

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
bool upright(PIX& grey, const PixelRect& area, int paper, double maximumLean = kMaximumLean) {
    const int height = area.bottom - area.top;
    if (height < kMinimumStrokeHeight) return false;
    const auto top = middleOfRows(grey, area, 0, height / 2, paper);
    const auto bottom = middleOfRows(grey, area, (height + 1) / 2, height, paper);
    if (!top || !bottom) return false;
    return std::abs(*top - *bottom) <= maximumLean * height;
}

PixelRect withRim(const PixelRect& stroke) { return {stroke.left - 1, stroke.top, stroke.right + 1, stroke.bottom}; }

int paperOf(PIX& grey) {
    l_int32 paper = 0;
    pixGetExtremeValue(&grey, 1, L_SELECT_MAX, nullptr, nullptr, nullptr, &paper);
    return paper;
}

int overlapWidth(const PixelRect& a, const PixelRect& b) {
    return std::max(0, std::min(a.right, b.right) - std::max(a.left, b.left));
}

bool contains(const PixelRect& outer, const PixelRect& inner) {
    return inner.left >= outer.left && inner.right <= outer.right && inner.top >= outer.top &&
           inner.bottom <= outer.bottom;
}

// A mark ending above the middle of its own top and the baseline, as a quote's strokes do;
// letters reach the baseline or below it, and a full stop sits on it. Whole in `area`.
bool raised(const PixelRect& piece, const PixelRect& area, int baseline) {
    return piece.height() >= kMinimumStrokeHeight && 2 * piece.bottom <= piece.top + baseline &&
           piece.left > area.left && piece.right < area.right;
}

// The two strokes of a double quote the engine placed at `box`, as its ink shows them: the
// raised mark under the box and the one beside it, no further off than it is tall and level
// with it. Absent unless exactly such a pair stands there.
std::optional<std::pair<PixelRect, PixelRect>> strokePairNear(PIX& grey, const PixelRect& box, int baseline) {
    const int reach = baseline - box.top;
    if (reach < 2 * kMinimumStrokeHeight) return std::nullopt;
    const PixelRect area{std::max(0, box.left - reach), std::max(0, box.top - 1), box.right + reach, baseline};
    std::vector<PixelRect> marks;
    for (const auto& piece : inkPieces(grey, area)) {
        if (raised(piece, area, baseline)) marks.push_back(piece);
    }
    const auto first = std::max_element(marks.begin(), marks.end(), [&](const auto& a, const auto& b) {
        return overlapWidth(a, box) < overlapWidth(b, box);
    });
    if (first == marks.end() || overlapWidth(*first, box) == 0) return std::nullopt;
    const int height = first->height();
    std::vector<PixelRect> partners;
    for (const auto& mark : marks) {
        if (mark == *first) continue;
        const int gap = std::max(mark.left - first->right, first->left - mark.right);
        const bool level =
            std::abs(mark.top - first->top) * 4 <= height && std::abs(mark.bottom - first->bottom) * 4 <= height;
        if (gap >= 0 && gap <= height && level) partners.push_back(mark);
    }
    if (partners.size() != 1) return std::nullopt;
    const auto& second = partners.front();
    // A box that holds both strokes and little else was looked at as it is.
    const bool inside = contains(box, *first) && contains(box, second);
    if (inside && 2 * box.height() <= 3 * height) return std::nullopt;
    return std::pair{*first, second};
}

}  // namespace

bool looksLikeStraightQuote(PIX& grey, const PixelRect& box, std::size_t strokes) {
    if (pixGetDepth(&grey) != 8 || box.right <= box.left || box.bottom <= box.top || strokes == 0) return false;
    const auto pieces = inkPieces(grey, box);
    if (pieces.size() < strokes) return false;
    const int paper = paperOf(grey);
    // The largest pieces are the strokes; specks of a neighbour's edge are smaller.
    return std::all_of(pieces.begin(), pieces.begin() + static_cast<std::ptrdiff_t>(strokes),
                       [&](const auto& piece) { return upright(grey, withRim(piece), paper); });
}

bool looksLikeStraightDoubleQuoteNear(PIX& grey, const PixelRect& box, int baseline) {
    if (pixGetDepth(&grey) != 8 || box.right <= box.left || box.bottom <= box.top) return false;
    const auto pair = strokePairNear(grey, box, baseline);
    const int paper = paperOf(grey);
    return pair && upright(grey, withRim(pair->first), paper, kMaximumLeanOfSmallStrokes) &&
           upright(grey, withRim(pair->second), paper, kMaximumLeanOfSmallStrokes);
}

}  // namespace platform::vision
