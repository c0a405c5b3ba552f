#include "platform/vision/tesseract/detail/InkRegion.h"

namespace platform::vision {
namespace {

constexpr int kMinimumContrast = 64;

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
    return PixPtr(pixThresholdToBinary(part.get(), (darkest + lightest + 1) / 2));
}

}  // namespace platform::vision
