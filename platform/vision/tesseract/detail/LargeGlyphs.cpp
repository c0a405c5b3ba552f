#include "platform/vision/tesseract/detail/LargeGlyphs.h"

#include "platform/vision/VNError.h"

#include <algorithm>
#include <memory>

namespace platform::vision {
namespace {

// The level the finder of dark panels tells dark from light by.
constexpr l_int32 kDarkLevel = 128;

struct BoxListDeleter {
    void operator()(BOXA* boxa) const noexcept { boxaDestroy(&boxa); }
};
struct ShapeListDeleter {
    void operator()(PIXA* pixa) const noexcept { pixaDestroy(&pixa); }
};
using BoxList = std::unique_ptr<BOXA, BoxListDeleter>;
using ShapeList = std::unique_ptr<PIXA, ShapeListDeleter>;

PixPtr allocated(PIX* pix) {
    if (pix == nullptr) throwVNError(VNErrorOutOfMemory, "Not enough memory to prepare the image");
    return PixPtr(pix);
}

// The large glyphs of one tone of ink, and the counters inside them.
struct ToneGlyphs {
    PixPtr ink;
    PixPtr counters;
    bool any = false;
};

struct ShapeBox {
    l_int32 x = 0;
    l_int32 y = 0;
    l_int32 width = 0;
    l_int32 height = 0;
};

ShapeBox shapeBox(BOXA& boxes, l_int32 index) {
    ShapeBox box;
    boxaGetBoxGeometry(&boxes, index, &box.x, &box.y, &box.width, &box.height);
    return box;
}

// Only a shape standing apart from the capture's edge and tall enough to fill half the
// window can be a large glyph.
bool mayBeLargeGlyph(const ShapeBox& box, int window, l_int32 width, l_int32 height) {
    const bool onEdge = box.x == 0 || box.y == 0 || box.x + box.width == width || box.y + box.height == height;
    return !onEdge && 2 * box.height >= window;
}

l_int32 pixelCount(PIX& binary) {
    l_int32 count = 0;
    pixCountPixels(&binary, &count, nullptr);
    return count;
}

bool isGlyph(PIX& shape, PIX& holes, const ShapeBox& box, int window) {
    const double area = static_cast<double>(box.width) * box.height;
    const double inkShare = pixelCount(shape) / area;
    const double outlineShare = (pixelCount(shape) + pixelCount(holes)) / area;
    l_int32 holeCount = 0;
    pixCountConnComp(&holes, 4, &holeCount);
    const bool thin = std::min(box.width, box.height) < window;
    const bool glyphs = inkShare < kGlyphInkShare && holeCount <= kGlyphHoles * (1 + box.width / box.height) &&
                        (outlineShare < kPanelOutlineShare || thin);
    return glyphs || (holeCount == 0 && thin);
}

ToneGlyphs largeGlyphs(PIX& ink, int window) {
    const auto width = static_cast<l_int32>(pixGetWidth(&ink));
    const auto height = static_cast<l_int32>(pixGetHeight(&ink));
    ToneGlyphs glyphs{allocated(pixCreate(width, height, 1)), allocated(pixCreate(width, height, 1))};
    // The boxes alone first: most captures hold no shape that large, and cutting out every
    // glyph of a page of small text would cost more than the rest of the preparation.
    const BoxList outlines(pixConnCompBB(&ink, 8));
    if (!outlines) return glyphs;
    bool candidates = false;
    for (l_int32 index = 0; index < boxaGetCount(outlines.get()) && !candidates; ++index) {
        candidates = mayBeLargeGlyph(shapeBox(*outlines, index), window, width, height);
    }
    if (!candidates) return glyphs;
    PIXA* cutOut = nullptr;
    const BoxList boxes(pixConnComp(&ink, &cutOut, 8));
    const ShapeList shapes(cutOut);
    if (!boxes || !shapes) return glyphs;
    for (l_int32 index = 0; index < boxaGetCount(boxes.get()); ++index) {
        const ShapeBox box = shapeBox(*boxes, index);
        if (!mayBeLargeGlyph(box, window, width, height)) continue;
        const PixPtr shape(pixaGetPix(shapes.get(), index, L_CLONE));
        if (!shape) continue;
        const PixPtr holes = allocated(pixHolesByFilling(shape.get(), 4));
        if (!isGlyph(*shape, *holes, box, window)) continue;
        pixRasterop(glyphs.ink.get(), box.x, box.y, box.width, box.height, PIX_PAINT, shape.get(), 0, 0);
        pixRasterop(glyphs.counters.get(), box.x, box.y, box.width, box.height, PIX_PAINT, holes.get(), 0, 0);
        glyphs.any = true;
    }
    return glyphs;
}

// Drops the glyphs that stand in a counter of a glyph of the other tone: they are that
// counter, the inside of an O, not a letter of their own.
void dropCounters(PIX& glyphs, PIX& otherCounters) {
    const PixPtr seed = allocated(pixAnd(nullptr, &glyphs, &otherCounters));
    const PixPtr inside = allocated(pixSeedfillBinary(nullptr, seed.get(), &glyphs, 8));
    pixSubtract(&glyphs, &glyphs, inside.get());
}

}  // namespace

PixPtr withoutLargeGlyphs(PIX& grey, int window) {
    const PixPtr dark = allocated(pixThresholdToBinary(&grey, kDarkLevel));
    const PixPtr light = allocated(pixInvert(nullptr, dark.get()));
    ToneGlyphs darkGlyphs = largeGlyphs(*dark, window);
    ToneGlyphs lightGlyphs = largeGlyphs(*light, window);
    if (!darkGlyphs.any && !lightGlyphs.any) return nullptr;
    dropCounters(*darkGlyphs.ink, *lightGlyphs.counters);
    dropCounters(*lightGlyphs.ink, *darkGlyphs.counters);
    PixPtr painted = allocated(pixCopy(nullptr, &grey));
    pixSetMasked(painted.get(), darkGlyphs.ink.get(), 255);
    pixSetMasked(painted.get(), lightGlyphs.ink.get(), 0);
    return painted;
}

}  // namespace platform::vision
