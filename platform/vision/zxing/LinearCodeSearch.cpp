#include "platform/vision/zxing/LinearCodeSearch.h"

#include "platform/foundation/CancellationError.h"

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <vector>

namespace platform::vision {
namespace {

// More searches than any screen holds codes; each one paints something over, so the
// search ends anyway, and this bounds its cost on a pathological picture.
constexpr int kMostSearches = 64;
// Two neighbouring lines across the same bars differ by little more than anti-aliasing.
constexpr int kSameShade = 48;
constexpr int kMostChangedPercent = 10;

// A rectangle in pixels, both ends included.
struct Area {
    int left = 0;
    int top = 0;
    int right = 0;
    int bottom = 0;

    // Overlapping or apart by at most `gap` pixels.
    bool near(const Area& other, int gap) const {
        return left <= other.right + gap && other.left <= right + gap && top <= other.bottom + gap &&
               other.top <= bottom + gap;
    }
};

struct FoundCode {
    ZXing::Result result;
    std::vector<Area> painted;  // where it was painted over, once per search that met it
};

// The pixels of `plane` read along the bars' scan lines: `along` follows a scan line,
// `across` steps from one scan line to the next (rows for upright bars, columns for bars
// turned a quarter).
class ScanView {
public:
    ScanView(LuminancePlane& plane, bool upright) : plane_(plane), upright_(upright) {}

    int alongSize() const { return upright_ ? plane_.width : plane_.height; }
    int acrossSize() const { return upright_ ? plane_.height : plane_.width; }
    std::uint8_t& at(int along, int across) const {
        const int x = upright_ ? along : across;
        const int y = upright_ ? across : along;
        return plane_.rows[static_cast<std::size_t>(y) * static_cast<std::size_t>(plane_.width) +
                           static_cast<std::size_t>(x)];
    }
    Area area(int alongFirst, int alongLast, int acrossFirst, int acrossLast) const {
        return upright_ ? Area{alongFirst, acrossFirst, alongLast, acrossLast}
                        : Area{acrossFirst, alongFirst, acrossLast, alongLast};
    }

private:
    LuminancePlane& plane_;
    bool upright_;
};

// Edges between bars and spaces on a line.
int edges(const ScanView& view, int first, int last, int line) {
    int count = 0;
    for (int along = first; along < last; ++along) {
        if (std::abs(view.at(along, line) - view.at(along + 1, line)) > kSameShade) ++count;
    }
    return count;
}

// Whether `line` still crosses the code its neighbour crosses: nearly the same shades, and
// at least half the edges of the scan line (a tilted code loses bars line by line at its
// ends, and the blank lines past them are all alike).
bool sameBars(const ScanView& view, int first, int last, int line, int neighbour, int scanLineEdges) {
    int changed = 0;
    for (int along = first; along <= last; ++along) {
        if (std::abs(view.at(along, line) - view.at(along, neighbour)) > kSameShade) ++changed;
    }
    return changed * 100 <= (last - first + 1) * kMostChangedPercent &&
           2 * edges(view, first, last, line) >= scanLineEdges;
}

// Paints the code over with the lightest shade of its scan line (its paper), on that line
// and on every neighbouring line that still crosses the same bars; the area painted. The
// library gives a code's first and last scan lines as the edges of its position, and when
// equal codes stand one above the other they may be far apart, so only the first counts.
Area paintOver(LuminancePlane& plane, const ZXing::Position& position) {
    const auto start = position.topLeft();
    const auto end = position.topRight();
    const bool upright = std::abs(end.x - start.x) >= std::abs(end.y - start.y);
    const ScanView view(plane, upright);
    const auto clampedAlong = [&](int value) { return std::clamp(value, 0, view.alongSize() - 1); };
    const int first = clampedAlong(std::min(upright ? start.x : start.y, upright ? end.x : end.y));
    const int last = clampedAlong(std::max(upright ? start.x : start.y, upright ? end.x : end.y));
    int top = std::clamp(upright ? start.y : start.x, 0, view.acrossSize() - 1);
    int bottom = top;
    const int scanLineEdges = edges(view, first, last, top);
    while (top > 0 && sameBars(view, first, last, top - 1, top, scanLineEdges)) --top;
    while (bottom + 1 < view.acrossSize() && sameBars(view, first, last, bottom + 1, bottom, scanLineEdges)) {
        ++bottom;
    }
    std::uint8_t paper = 0;
    for (int along = first; along <= last; ++along) paper = std::max(paper, view.at(along, top));
    for (int line = top; line <= bottom; ++line) {
        for (int along = first; along <= last; ++along) view.at(along, line) = paper;
    }
    return view.area(first, last, top, bottom);
}

// The code found before that an area just painted over touches, when the reading there is
// equal to it: what a first painting left of it (its bars changed from one line to the next,
// under a cursor or a line of text, say). An equal code of its own stands apart, beyond its
// quiet zone.
FoundCode* remnantOf(std::vector<FoundCode>& found, const ZXing::Result& result, const Area& painted) {
    for (auto& code : found) {
        if (code.result.format() != result.format() || code.result.bytes() != result.bytes()) continue;
        const auto touches = [&](const Area& area) { return area.near(painted, 2); };
        if (std::any_of(code.painted.begin(), code.painted.end(), touches)) return &code;
    }
    return nullptr;
}

}  // namespace

ZXing::Results readLinearCodes(LuminancePlane& plane, const ZXing::DecodeHints& hints,
                               const std::stop_token& stopToken) {
    auto oneAtATime = hints;
    oneAtATime.setFormats(ZXing::BarcodeFormat::LinearCodes).setMaxNumberOfSymbols(1).setTryDownscale(false);
    std::vector<FoundCode> found;
    for (int search = 0; search < kMostSearches; ++search) {
        platform::checkCancellation(stopToken);
        const ZXing::ImageView view(plane.rows.data(), plane.width, plane.height, ZXing::ImageFormat::Lum);
        auto results = ZXing::ReadBarcodes(view, oneAtATime);
        if (results.empty() || !results.front().isValid()) break;
        auto& result = results.front();
        const Area painted = paintOver(plane, result.position());
        if (FoundCode* code = remnantOf(found, result, painted)) {
            code->painted.push_back(painted);
        } else {
            found.push_back({std::move(result), {painted}});
        }
    }
    ZXing::Results codes;
    for (auto& code : found) codes.push_back(std::move(code.result));
    return codes;
}

}  // namespace platform::vision
