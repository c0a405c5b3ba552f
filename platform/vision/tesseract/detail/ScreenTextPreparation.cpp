#include "platform/vision/tesseract/detail/ScreenTextPreparation.h"

#include "platform/vision/VNError.h"
#include "platform/vision/images/DecodedImage.h"
#include "platform/vision/tesseract/detail/CutOffLines.h"
#include "platform/vision/tesseract/detail/LargeGlyphs.h"
#include "platform/vision/tesseract/detail/MedianOf.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace platform::vision {
namespace {

// Scaling makes the engine's work grow with the area; beyond this a capture is read at
// the largest scale that fits rather than at the best one, and one that is this large
// already is read as it is.
constexpr double kMaximumPreparedPixels = 40'000'000;
constexpr int kMinimumGlyphs = 3;
constexpr double kEdgeTolerance = 1e-6;

PixPtr checked(PIX* pix) {
    if (pix == nullptr) throwVNError(VNErrorOutOfMemory, "Not enough memory to prepare the image");
    return PixPtr(pix);
}

bool insideUnitSquare(const NormalizedRect& region) {
    return region.width > 0 && region.height > 0 && region.x >= -kEdgeTolerance && region.y >= -kEdgeTolerance &&
           region.x + region.width <= 1 + kEdgeTolerance && region.y + region.height <= 1 + kEdgeTolerance;
}

PixPtr cropToRegion(PixPtr image, const NormalizedRect& region, PreparedGeometry& geometry) {
    if (region == NormalizedRect::full()) return image;
    const PixelRect pixels = pixelRegion(region, geometry.imageWidth, geometry.imageHeight);
    if (!insideUnitSquare(region) || pixels.right <= pixels.left) {
        throwVNError(VNErrorInvalidArgument, "The region of interest does not lie inside the image");
    }
    geometry.cropLeft = pixels.left;
    geometry.cropTop = pixels.top;
    BOX* box = boxCreate(pixels.left, pixels.top, pixels.right - pixels.left, pixels.bottom - pixels.top);
    PixPtr cropped(pixClipRectangle(image.get(), box, nullptr));
    boxDestroy(&box);
    return checked(cropped.release());
}

// The grey levels that tell background from text.
struct GreyLevels {
    int background = 255;  // the most frequent level: the background of a screen capture
    int darkest = 0;       // the darkest level more than a speck of pixels has
    int lightest = 255;    // and the lightest
};

GreyLevels greyLevels(PIX& grey) {
    GreyLevels levels;
    NUMA* histogram = pixGetGrayHistogram(&grey, 1);
    if (histogram == nullptr) return levels;
    l_float32 total = 0;
    numaGetSum(histogram, &total);
    const l_float32 speck = total / 10000.0F;
    const auto countAt = [&](int level) {
        l_float32 count = 0;
        numaGetFValue(histogram, level, &count);
        return count;
    };
    l_float32 most = 0;
    numaGetMax(histogram, &most, &levels.background);
    while (levels.darkest < 255 && countAt(levels.darkest) <= speck) ++levels.darkest;
    while (levels.lightest > 0 && countAt(levels.lightest) <= speck) --levels.lightest;
    numaDestroy(&histogram);
    return levels;
}

// The background of each part of the image, as a mask of the parts where it is dark. A
// median over an area a few lines wide ignores the text and keeps the edge between a dark
// panel and a light one; working on a reduced copy keeps it quick on large captures.
constexpr int kBackgroundReduction = 4;
constexpr int kBackgroundWindow = 15;  // reduced pixels: 60 of the capture

int oddWindow(int side) {
    const int window = std::min(kBackgroundWindow, side);
    return window % 2 == 1 ? window : window - 1;
}

PixPtr medianBackgroundMask(PIX& grey) {
    constexpr auto factor = 1.0F / static_cast<l_float32>(kBackgroundReduction);
    const PixPtr reduced = checked(pixScaleAreaMap(&grey, factor, factor));
    const int width = static_cast<int>(pixGetWidth(reduced.get()));
    const int height = static_cast<int>(pixGetHeight(reduced.get()));
    const PixPtr background = checked(pixMedianFilter(reduced.get(), oddWindow(width), oddWindow(height)));
    // The background level, smoothed back to full size, tells each pixel which side of an
    // edge between panels it lies on.
    const PixPtr full = checked(pixScaleToSize(background.get(), static_cast<int>(pixGetWidth(&grey)),
                                               static_cast<int>(pixGetHeight(&grey))));
    return checked(pixThresholdToBinary(full.get(), 128));
}

// The strokes of large bold letters are as wide as half the median's area, which takes
// their middles for panels of the other tone. Where it finds parts of both tones, it looks
// again at the capture without its large glyphs.
PixPtr darkBackgroundMask(PIX& grey) {
    PixPtr mask = medianBackgroundMask(grey);
    l_int32 dark = 0;
    pixCountPixels(mask.get(), &dark, nullptr);
    if (dark == 0 || dark == static_cast<l_int32>(pixGetWidth(&grey) * pixGetHeight(&grey))) return mask;
    const PixPtr withoutGlyphs = withoutLargeGlyphs(grey, kBackgroundReduction * kBackgroundWindow);
    return withoutGlyphs ? medianBackgroundMask(*withoutGlyphs) : std::move(mask);
}

// Tesseract reads dark text on a light background best, so parts of the capture with a
// dark background (a whole dark theme, or a dark sidebar or title bar beside light
// content) are turned over.
bool lightenBackground(PIX& grey, GreyLevels& levels) {
    const auto width = static_cast<l_int32>(pixGetWidth(&grey));
    const auto height = static_cast<l_int32>(pixGetHeight(&grey));
    l_int32 darkPixels = levels.background < 128 ? width * height : 0;
    PixPtr dark;
    // A capture too small to hold two panels has a single background.
    if (std::min(width, height) >= 2 * kBackgroundReduction) {
        dark = darkBackgroundMask(grey);
        pixCountPixels(dark.get(), &darkPixels, nullptr);
    }
    if (darkPixels == 0) return false;
    if (darkPixels == width * height) {
        pixInvert(&grey, &grey);
        levels = {255 - levels.background, 255 - levels.lightest, 255 - levels.darkest};
        return true;
    }
    const PixPtr inverted = checked(pixInvert(nullptr, &grey));
    pixCombineMasked(&grey, inverted.get(), dark.get());
    levels = greyLevels(grey);
    return true;
}

std::vector<int> glyphHeights(PIX& binary, int imageHeight) {
    std::vector<int> heights;
    BOXA* boxes = pixConnCompBB(&binary, 8);
    if (boxes == nullptr) return heights;
    for (l_int32 index = 0; index < boxaGetCount(boxes); ++index) {
        l_int32 x = 0, y = 0, width = 0, height = 0;
        boxaGetBoxGeometry(boxes, index, &x, &y, &width, &height);
        // Specks, frames and rules are not glyphs.
        if (height >= 2 && height <= imageHeight / 2 && width <= 12 * height) heights.push_back(height);
    }
    boxaDestroy(&boxes);
    return heights;
}

// The heights of the glyphs of a grey image with dark text on a light background.
std::vector<int> glyphHeights(PIX& grey, int background, int darkest) {
    if (background - darkest < 16) return {};  // no contrast, no text
    PixPtr binary(pixThresholdToBinary(&grey, (background + darkest + 1) / 2));
    if (!binary) return {};
    return glyphHeights(*binary, static_cast<int>(pixGetHeight(&grey)));
}

std::optional<double> medianHeightOf(std::vector<int> heights) {
    if (heights.size() < kMinimumGlyphs) return std::nullopt;
    return medianOf(std::move(heights));
}

// The height that three glyphs in four reach: a page of large text, not one whose large
// title stands above a few words of small text, which a reduction would make unreadable.
std::optional<double> lowerQuartileOf(std::vector<int> heights) {
    if (heights.size() < kMinimumGlyphs) return std::nullopt;
    const auto quartile = heights.begin() + static_cast<std::ptrdiff_t>(heights.size() / 4);
    std::nth_element(heights.begin(), quartile, heights.end());
    return *quartile;
}

// About a line of space around the text; Tesseract needs no more.
int paddingFor(std::optional<double> glyphHeight, double scale) {
    return std::clamp(static_cast<int>(std::lround(glyphHeight.value_or(0) * scale)), 10, 48);
}

PixPtr croppedGrey(std::span<const std::uint8_t> data, const NormalizedRect& region, PreparedGeometry& geometry) {
    // Greyed before the crop, so that the code search's grey image serves here too (greying
    // goes pixel by pixel), and because Leptonica's crop forgets that an image has alpha:
    // a region of a transparent image is read on white, as the whole image is.
    PixPtr grey = decodedGreyImage(data);
    geometry.imageWidth = static_cast<int>(pixGetWidth(grey.get()));
    geometry.imageHeight = static_cast<int>(pixGetHeight(grey.get()));
    return cropToRegion(std::move(grey), region, geometry);
}

// Linear interpolation keeps the anti-aliased edges smooth; sharpening them measured worse.
PixPtr enlarged(PIX& grey, double scale) {
    const auto factor = static_cast<l_float32>(scale);
    return checked(pixScaleGrayLI(&grey, factor, factor));
}

// Averaging every pixel into the one it falls in keeps the strokes and anti-aliased edges
// of the large text whole, where interpolation would skip over pixels; for a reduction
// this slight (Leptonica's area map is for factors below 0.7) interpolation skips none.
PixPtr reduced(PIX& grey, double scale) {
    const auto factor = static_cast<l_float32>(scale);
    if (factor >= 0.7F) return checked(pixScaleGrayLI(&grey, factor, factor));
    return checked(pixScaleAreaMap(&grey, factor, factor));
}

// The glyphs of the capture as it came, measured before dark panels are turned over, so
// that text too large to read well is reduced before anything else. Light text on a dark
// capture is measured turned over.
std::vector<int> capturedGlyphHeights(PIX& grey, const GreyLevels& levels) {
    if (levels.background >= 128) return glyphHeights(grey, levels.background, levels.darkest);
    const PixPtr inverted = checked(pixInvert(nullptr, &grey));
    return glyphHeights(*inverted, 255 - levels.background, 255 - levels.lightest);
}

// The scale, lowered when the enlarged image would be too large to read.
double fittingScale(double scale, const PIX& image, int padding) {
    const double width = pixGetWidth(&image);
    const double height = pixGetHeight(&image);
    const double side = static_cast<double>(kMaximumImageSide - 2 * padding);
    return std::min({scale, side / width, side / height, std::sqrt(kMaximumPreparedPixels / (width * height))});
}

}  // namespace

std::optional<double> medianGlyphHeight(PIX& grey, int background) {
    return medianGlyphHeight(grey, background, greyLevels(grey).darkest);
}

std::optional<double> medianGlyphHeight(PIX& grey, int background, int darkest) {
    return medianHeightOf(glyphHeights(grey, background, darkest));
}

double scaleForGlyphHeight(std::optional<double> glyphHeight, const PreparationSettings& settings) {
    if (!glyphHeight || *glyphHeight <= 0) return 1;
    const double scale = settings.targetGlyphHeight / *glyphHeight;
    if (scale < settings.minimumScale) return 1;
    return std::min(scale, settings.maximumScale);
}

double reductionForGlyphHeight(std::optional<double> glyphHeight, const PreparationSettings& settings) {
    if (!glyphHeight || *glyphHeight <= settings.maximumGlyphHeight) return 1;
    return std::min(1.0, settings.reducedGlyphHeight / *glyphHeight);
}

PreparedImage prepareScreenText(std::span<const std::uint8_t> data, const NormalizedRect& regionOfInterest,
                                const PreparationSettings& settings) {
    PreparedImage prepared;
    PixPtr grey = croppedGrey(data, regionOfInterest, prepared.geometry);
    GreyLevels levels = greyLevels(*grey);
    auto heights = capturedGlyphHeights(*grey, levels);
    const bool measuredAsItIs = levels.background >= 128;
    const double reduction = reductionForGlyphHeight(lowerQuartileOf(heights), settings);
    if (reduction < 1) {
        grey = reduced(*grey, reduction);
        levels = greyLevels(*grey);
    }
    prepared.inverted = lightenBackground(*grey, levels);
    const bool painted = paintOverCutOffLines(*grey, levels.background, levels.darkest);
    // Nothing changes it from here on: enlarging and bordering make new images.
    if (reduction == 1) prepared.capture = PixPtr(pixClone(grey.get()));
    // A capture left as it came has the glyphs measured already.
    const bool unchanged = measuredAsItIs && reduction == 1 && !prepared.inverted && !painted;
    const auto glyphHeight = unchanged ? medianHeightOf(std::move(heights))
                                       : medianGlyphHeight(*grey, levels.background, levels.darkest);
    double scale = reduction < 1 ? 1 : scaleForGlyphHeight(glyphHeight, settings);
    const int padding = paddingFor(glyphHeight, scale);
    if (scale > 1) scale = std::max(1.0, fittingScale(scale, *grey, padding));
    if (scale > 1) grey = enlarged(*grey, scale);
    prepared.pix = checked(pixAddBorder(grey.get(), padding, static_cast<l_uint32>(levels.background)));
    prepared.geometry.scale = reduction * scale;
    prepared.geometry.padding = padding;
    return prepared;
}

}  // namespace platform::vision
