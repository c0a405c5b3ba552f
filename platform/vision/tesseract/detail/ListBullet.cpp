#include "platform/vision/tesseract/detail/ListBullet.h"

#include "platform/vision/images/PixPtr.h"
#include "platform/vision/tesseract/detail/InkRegion.h"

#include <algorithm>
#include <optional>

namespace platform::vision {
namespace {

// A disc fills pi/4 of its box, less the pixels its anti-aliased rim loses to the
// threshold; "*", "+", "¢" and "o" fill under half of theirs.
constexpr double kMinimumFill = 0.6;
constexpr double kMaximumAspect = 1.4;
constexpr int kMinimumSide = 3;
constexpr int kMinimumRise = 2;

struct Blob {
    PixelRect box;
    l_int32 pixels = 0;
};

// The largest piece of ink in the box, which the engine's box may hold with specks or a
// neighbour's edge beside it.
std::optional<Blob> largestBlob(PIX& part) {
    BOXA* raw = pixConnCompBB(&part, 8);
    if (raw == nullptr) return std::nullopt;
    std::optional<Blob> largest;
    for (l_int32 index = 0; index < boxaGetCount(raw); ++index) {
        l_int32 x = 0, y = 0, width = 0, height = 0;
        boxaGetBoxGeometry(raw, index, &x, &y, &width, &height);
        const PixPtr piece = clippedRegion(part, {x, y, x + width, y + height});
        l_int32 count = 0;
        if (piece) pixCountPixels(piece.get(), &count, nullptr);
        if (!largest || count > largest->pixels) largest = Blob{{x, y, x + width, y + height}, count};
    }
    boxaDestroy(&raw);
    return largest;
}

bool roundAndSolid(const Blob& blob) {
    const int width = blob.box.right - blob.box.left;
    const int height = blob.box.bottom - blob.box.top;
    if (std::min(width, height) < kMinimumSide) return false;
    if (std::max(width, height) > kMaximumAspect * std::min(width, height)) return false;
    return blob.pixels >= kMinimumFill * width * height;
}

}  // namespace

bool looksLikeBullet(PIX& grey, const PixelRect& box, int baseline) {
    if (pixGetDepth(&grey) != 8 || box.right <= box.left || box.bottom <= box.top) return false;
    const PixPtr part = inkOfRegion(grey, box);
    if (!part) return false;
    const auto blob = largestBlob(*part);
    if (!blob || !roundAndSolid(*blob)) return false;
    // A full stop is as round and as solid, but sits on the baseline; a bullet is raised
    // towards the middle of the small letters (serif faces hang it lower than sans ones).
    const int height = blob->box.bottom - blob->box.top;
    const int bottom = box.top + blob->box.bottom;
    return baseline - bottom >= std::max(kMinimumRise, height / 4);
}

}  // namespace platform::vision
