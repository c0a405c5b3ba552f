/*
 * Cuts a box out of a page, splits it into ink and paper at a level taken from that box alone, and
 * lists the connected pieces of ink in page coordinates. Each step hands a null or empty result on
 * when the one before finds nothing.
 */
#include "platform/vision/tesseract/detail/InkRegion.h"

#include <algorithm>
#include <memory>

namespace platform::vision {
namespace {

constexpr int kMinimumContrast = 64;

struct BoxaDeleter {
    void operator()(BOXA* boxa) const noexcept { boxaDestroy(&boxa); }
};

int boxArea(const PixelRect& box) { return (box.right - box.left) * (box.bottom - box.top); }

}  // namespace

PixPtr clippedRegion(PIX& image, const PixelRect& box) {
    BOX* area = boxCreate(box.left, box.top, box.right - box.left, box.bottom - box.top);
    PixPtr part(pixClipRectangle(&image, area, nullptr));
    boxDestroy(&area);
    return part;
}

PixPtr inkOfRegion(PIX& grey, const PixelRect& box) {
    const PixPtr part = clippedRegion(grey, box);
    if (!part) return nullptr;
    l_int32 darkest = 0, lightest = 0;
    pixGetExtremeValue(part.get(), 1, L_SELECT_MIN, nullptr, nullptr, nullptr, &darkest);
    pixGetExtremeValue(part.get(), 1, L_SELECT_MAX, nullptr, nullptr, nullptr, &lightest);
    if (lightest - darkest < kMinimumContrast) return nullptr;
    // Levels below the threshold become 1: with 20 and 240 as extremes it is 130, so 129 is ink
    // and 130 paper.
    return PixPtr(pixThresholdToBinary(part.get(), (darkest + lightest + 1) / 2));
}

std::vector<PixelRect> inkPieces(PIX& grey, const PixelRect& box) {
    std::vector<PixelRect> found;
    const PixPtr ink = inkOfRegion(grey, box);
    if (!ink) return found;
    const std::unique_ptr<BOXA, BoxaDeleter> pieces(pixConnCompBB(ink.get(), 8));
    if (!pieces) return found;
    for (l_int32 index = 0; index < boxaGetCount(pieces.get()); ++index) {
        l_int32 x = 0, y = 0, width = 0, height = 0;
        boxaGetBoxGeometry(pieces.get(), index, &x, &y, &width, &height);
        // Pieces are measured from the cut-out's corner: with box.left 100, one at x 3 and 5 wide
        // spans 103 to 108, the right edge exclusive.
        found.push_back({box.left + x, box.top + y, box.left + x + width, box.top + y + height});
    }
    // Ranked by bounding box, not by ink pixels; equal areas keep the order they were found in.
    std::stable_sort(found.begin(), found.end(), [](const auto& a, const auto& b) { return boxArea(a) > boxArea(b); });
    return found;
}

}  // namespace platform::vision
