#include "platform/vision/tesseract/detail/CutOffLines.h"

#include "platform/vision/images/PixPtr.h"
#include "platform/vision/tesseract/detail/MedianOf.h"

#include <algorithm>
#include <cstddef>
#include <optional>
#include <vector>

namespace platform::vision {
namespace {

// A connected shape of ink and where it stands.
struct Shape {
    l_int32 x = 0;
    l_int32 y = 0;
    l_int32 width = 0;
    l_int32 height = 0;

    l_int32 bottom() const { return y + height; }
};

struct BoxaDeleter {
    void operator()(BOXA* boxa) const noexcept { boxaDestroy(&boxa); }
};

// Glyphs are shorter than half the capture and not far wider than tall: a window's frame,
// the edge of a panel or of the desktop beside it, and rules are none.
bool glyphLike(const Shape& shape, l_int32 pageHeight) {
    return shape.height >= 2 && 2 * shape.height <= pageHeight && shape.width <= 12 * shape.height;
}

// The value `share` of the way up `values` sorted.
l_int32 rankOf(std::vector<l_int32> values, double share) {
    const auto rank = values.begin() + static_cast<std::ptrdiff_t>(static_cast<double>(values.size() - 1) * share);
    std::nth_element(values.begin(), rank, values.end());
    return *rank;
}

// A run of rows holding ink, bottom exclusive, and how much ink it holds.
struct InkRun {
    int top = 0;
    int bottom = 0;
    long ink = 0;

    int height() const { return bottom - top; }
};

std::vector<InkRun> inkRuns(PIX& binary) {
    std::vector<InkRun> runs;
    NUMA* rows = pixCountPixelsByRow(&binary, nullptr);
    if (rows == nullptr) return runs;
    const int count = numaGetCount(rows);
    for (int row = 0; row < count; ++row) {
        l_int32 ink = 0;
        numaGetIValue(rows, row, &ink);
        if (ink == 0) continue;
        if (runs.empty() || runs.back().bottom != row) runs.push_back({row, row, 0});
        runs.back().bottom = row + 1;
        runs.back().ink += ink;
    }
    numaDestroy(&rows);
    return runs;
}

// Text leaves most of its rows' pixels to the background; a bar or a panel edge does not.
bool looksLikeText(const InkRun& run, int width) {
    return 2 * run.ink < static_cast<long>(run.height()) * width;
}

// Whether the glyphs on the top edge are pieces of a line cut off rather than a whole line
// touching it. A whole line touches the top edge with its tallest glyphs alone (capitals,
// digits, ascenders), whole; a line the edge cuts through touches it with parts of them,
// or, cut as low as its small letters' tops, with those small letters too. A glyph run
// into one of the next line is left aside.
bool topGlyphsCut(const std::vector<Shape>& glyphs, l_int32 tall) {
    const double shortfall = std::max(1.0, kCutOffShortfall * tall);
    l_int32 tallest = 0;
    std::size_t touching = 0;
    std::size_t small = 0;
    for (const auto& glyph : glyphs) {
        if (glyph.y != 0) continue;
        ++touching;
        if (glyph.height <= kMergedGlyphHeight * tall) tallest = std::max(tallest, glyph.height);
        if (glyph.height <= kSmallGlyphShare * tall) ++small;
    }
    return touching > 0 && (tallest + shortfall <= tall || 2 * small >= touching);
}

// The glyphs of a page and how tall the taller glyphs of its whole lines stand (capitals,
// digits, ascenders and descenders, or a Han character's full strokes), where enough stand
// wholly inside to tell. Strokes stacked one above the other are joined into the glyph they
// make (the bars of a Han character, the dot of an "i"), so that a whole glyph on the edge
// shows its height.
struct Glyphs {
    std::vector<Shape> shapes;
    std::optional<l_int32> tall;
};

Glyphs glyphsOf(PIX& binary, l_int32 pageHeight) {
    Glyphs found;
    const PixPtr joined(pixCloseSafeBrick(nullptr, &binary, 1, kStackedStrokeGap));
    if (!joined) return found;
    const std::unique_ptr<BOXA, BoxaDeleter> boxes(pixConnCompBB(joined.get(), 8));
    if (!boxes) return found;
    std::vector<l_int32> inside;
    for (l_int32 index = 0; index < boxaGetCount(boxes.get()); ++index) {
        Shape shape;
        boxaGetBoxGeometry(boxes.get(), index, &shape.x, &shape.y, &shape.width, &shape.height);
        if (!glyphLike(shape, pageHeight)) continue;
        found.shapes.push_back(shape);
        if (shape.y > 0 && shape.bottom() < pageHeight) inside.push_back(shape.height);
    }
    if (inside.size() >= kWholeLineGlyphs) found.tall = rankOf(std::move(inside), kTallGlyphRank);
    return found;
}

}  // namespace

bool paintOverCutOffLines(PIX& grey, int background, int darkest) {
    if (pixGetDepth(&grey) != 8 || background - darkest < 16) return false;
    const PixPtr binary(pixThresholdToBinary(&grey, (background + darkest + 1) / 2));
    if (!binary) return false;
    const int height = static_cast<int>(pixGetHeight(&grey));
    const int width = static_cast<int>(pixGetWidth(&grey));
    // A frame, a panel's edge or the desktop's beside the window where the drag went past
    // it stands taller than half the capture and would make all its rows one run.
    const PixPtr text(pixSelectBySize(binary.get(), width, height / 2, 8, L_SELECT_IF_BOTH, L_SELECT_IF_LTE, nullptr));
    if (!text) return false;
    const auto runs = inkRuns(*text);
    if (runs.size() < 2) return false;
    const bool topCut = runs.front().top == 0;
    const bool bottomCut = runs.back().bottom == height;
    if (!topCut && !bottomCut) return false;
    // The lines that lie wholly inside the capture tell how tall a whole line is.
    std::vector<int> heights;
    for (std::size_t index = topCut ? 1 : 0; index < runs.size() - (bottomCut ? 1 : 0); ++index) {
        heights.push_back(runs[index].height());
    }
    if (heights.empty()) return false;
    const auto glyphs = glyphsOf(*text, height);
    // Lines without descenders stand shorter than the others, and a descender's tail that
    // the threshold parted from its letter makes a sliver of a run: where the glyphs on
    // the edge can be checked as well, the tallest whole line is the measure.
    const double whole =
        glyphs.tall ? *std::max_element(heights.begin(), heights.end()) : medianOf(std::move(heights));
    bool painted = false;
    for (const bool top : {true, false}) {
        if (!(top ? topCut : bottomCut)) continue;
        const InkRun& run = top ? runs.front() : runs.back();
        if (run.height() >= kCutOffLineHeightShare * whole || !looksLikeText(run, width)) continue;
        // A whole line without descenders stands as short, and may just touch the top edge
        // with its capitals; its glyphs there are whole. On the bottom edge a whole line
        // without descenders and one cut at its baseline look alike: both are left out.
        if (top && glyphs.tall && !topGlyphsCut(glyphs.shapes, *glyphs.tall)) continue;
        BOX* box = boxCreate(0, run.top, width, run.height());
        pixSetInRectArbitrary(&grey, box, static_cast<l_uint32>(background));
        boxDestroy(&box);
        painted = true;
    }
    return painted;
}

}  // namespace platform::vision
