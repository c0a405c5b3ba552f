#include "platform/vision/tesseract/detail/ScreenTextPreparation.h"

#include "platform/foundation/Error.h"
#include "platform/vision/VNError.h"
#include "platform/vision/images/DecodedImage.h"
#include "tests/support/ThrownError.h"
#include "tests/support/screentext/ScreenTextImage.h"

#include <gtest/gtest.h>

#include <functional>

namespace platform::vision {
namespace {

using corvane::test::thrownCode;

using namespace corvane::test;

const std::vector<std::string> kSample{"Settings saved. Restart to apply changes.", "Open Recent > report-2024.pdf"};

ScreenTextImage sample(int pixelSize, bool dark) {
    ScreenTextStyle style;
    style.font = dejaVuSans();
    style.pixelSize = pixelSize;
    if (dark) {
        style.foreground = 0xdddddd;
        style.background = 0x1e1e1e;
    }
    return renderScreenText(kSample, style);
}

l_uint32 greyAt(PIX* pix, int x, int y) {
    l_uint32 value = 0;
    pixGetPixel(pix, x, y, &value);
    return value;
}

TEST(ScreenTextPreparation, SmallTextIsEnlargedAndLargeTextIsLeftAlone) {
    for (int size : {11, 13, 16}) {
        const auto image = sample(size, false);
        const auto prepared = prepareScreenText(image.png, NormalizedRect::full(), {});
        SCOPED_TRACE(size);
        EXPECT_GT(prepared.geometry.scale, 1.25);
        EXPECT_LE(prepared.geometry.scale, 4.0);
        const auto glyph = medianGlyphHeight(*prepared.pix, 255);
        ASSERT_TRUE(glyph.has_value());
        EXPECT_NEAR(*glyph, 16.0, 3.0);
    }
    const auto large = prepareScreenText(sample(40, false).png, NormalizedRect::full(), {});
    EXPECT_EQ(large.geometry.scale, 1.0);
}

TEST(ScreenTextPreparation, DarkCapturesAreInvertedAndEveryCaptureGetsABorderOfItsBackground) {
    for (bool dark : {false, true}) {
        SCOPED_TRACE(dark ? "dark" : "light");
        const auto image = sample(13, dark);
        const auto prepared = prepareScreenText(image.png, NormalizedRect::full(), {});
        EXPECT_EQ(prepared.inverted, dark);
        PIX* pix = prepared.pix.get();
        ASSERT_EQ(pixGetDepth(pix), 8);
        const auto& geometry = prepared.geometry;
        EXPECT_EQ(geometry.imageWidth, image.width);
        EXPECT_EQ(geometry.imageHeight, image.height);
        EXPECT_GE(geometry.padding, 10);
        EXPECT_NEAR(pixGetWidth(pix), image.width * geometry.scale + 2 * geometry.padding, 2);
        // The background reads light whatever the theme, and so does the border.
        const l_uint32 background = dark ? 255 - 0x1e : 255;
        EXPECT_EQ(greyAt(pix, 0, 0), background);
        EXPECT_EQ(greyAt(pix, static_cast<int>(pixGetWidth(pix)) - 1, static_cast<int>(pixGetHeight(pix)) - 1),
                  background);
    }
}

// A capture as wide as the limit (a row of monitors) has no room to grow: small text in it
// is read at its own size, and the geometry says so, or every box would be misplaced.
TEST(ScreenTextPreparation, ACaptureTooLargeToEnlargeKeepsItsOwnScale) {
    const auto text = sample(11, false);
    PixPtr drawn(pixReadMem(text.png.data(), text.png.size()));
    PixPtr grey(pixConvertTo8(drawn.get(), 0));
    PixPtr canvas(pixCreate(static_cast<int>(kMaximumImageSide), text.height + 40, 8));
    pixSetAll(canvas.get());
    for (int x = 0; x + text.width <= kMaximumImageSide; x += text.width) {
        pixRasterop(canvas.get(), x, 20, text.width, text.height, PIX_SRC, grey.get(), 0, 0);
    }

    const auto prepared = prepareScreenText(encodePix(canvas.get()), NormalizedRect::full(), {});
    EXPECT_EQ(prepared.geometry.scale, 1.0);
    EXPECT_EQ(pixGetWidth(prepared.pix.get()), kMaximumImageSide + 2 * prepared.geometry.padding);
}

TEST(ScreenTextPreparation, ABlankCaptureIsReadAsItIs) {
    const auto prepared = prepareScreenText(plainImage(300, 40, 0xf0f0f0), NormalizedRect::full(), {});
    EXPECT_EQ(prepared.geometry.scale, 1.0);
    EXPECT_FALSE(prepared.inverted);
}

TEST(ScreenTextPreparation, TheRegionOfInterestIsCutOutAndRemembered) {
    const auto image = sample(13, false);
    const auto prepared = prepareScreenText(image.png, {0, 0.5, 0.5, 0.5}, {});
    EXPECT_EQ(prepared.geometry.cropLeft, 0);
    EXPECT_EQ(prepared.geometry.cropTop, 0);
    EXPECT_NEAR(pixGetWidth(prepared.pix.get()),
                (image.width / 2.0) * prepared.geometry.scale + 2 * prepared.geometry.padding, 2);

    const auto lower = prepareScreenText(image.png, {0.5, 0, 0.5, 0.5}, {});
    EXPECT_EQ(lower.geometry.cropLeft, (image.width + 1) / 2);
    EXPECT_EQ(lower.geometry.cropTop, (image.height + 1) / 2);

    for (const NormalizedRect region :
         {NormalizedRect{0.5, 0.5, 0.6, 0.2}, NormalizedRect{-0.1, 0, 0.5, 0.5}, NormalizedRect{0.2, 0.2, 0, 0.5}}) {
        EXPECT_EQ(thrownCode(VNErrorDomain, [&] { prepareScreenText(image.png, region, {}); }), VNErrorInvalidArgument);
    }
}

// Black ink on a transparent background, as a screenshot tool saves a window's shadow or
// text on glass: a region of it is read the way the whole image is, on white.
TEST(ScreenTextPreparation, ARegionOfATransparentImageIsReadOnWhite) {
    const auto image = sample(13, false);
    const PixPtr decoded(pixReadMem(image.png.data(), image.png.size()));
    const PixPtr grey(pixConvertTo8(decoded.get(), 0));
    const int width = static_cast<int>(pixGetWidth(grey.get()));
    const int height = static_cast<int>(pixGetHeight(grey.get()));
    PixPtr ink(pixCreate(width, height, 32));  // all black; the ink is in the alpha
    const PixPtr opacity(pixInvert(nullptr, grey.get()));
    pixSetSpp(ink.get(), 4);
    pixSetRGBComponent(ink.get(), opacity.get(), L_ALPHA_CHANNEL);
    const PixPtr onWhite(pixAlphaBlendUniform(ink.get(), 0xffffff00));
    const auto transparentPng = encodePix(ink.get(), IFF_PNG);
    const auto onWhitePng = encodePix(onWhite.get(), IFF_PNG);

    for (const NormalizedRect region : {NormalizedRect::full(), NormalizedRect{0, 0.5, 0.5, 0.5}}) {
        const auto transparent = prepareScreenText(transparentPng, region, {});
        const auto reference = prepareScreenText(onWhitePng, region, {});
        EXPECT_EQ(transparent.inverted, reference.inverted);
        l_int32 same = 0;
        pixEqual(transparent.pix.get(), reference.pix.get(), &same);
        EXPECT_TRUE(same) << region.x << "," << region.y;
    }
}

TEST(ScreenTextPreparation, DataThatIsNoUsableImageIsRefused) {
    auto corrupt = sample(13, false).png;
    corrupt.resize(corrupt.size() / 2);  // header intact, pixels cut off
    const std::string text = "not an image at all";
    const std::vector<std::uint8_t> notAnImage(text.begin(), text.end());
    // A header that claims 40000 pixels of width: refused before a single pixel is decoded.
    auto huge = plainImage(40, 30, 0xffffff);
    huge[16] = 0x00;
    huge[17] = 0x00;
    huge[18] = 0x9c;
    huge[19] = 0x40;

    for (const auto& data : {corrupt, notAnImage, std::vector<std::uint8_t>{}, huge}) {
        EXPECT_EQ(thrownCode(VNErrorDomain, [&] { prepareScreenText(data, NormalizedRect::full(), {}); }),
                  VNErrorInvalidImage);
    }
}

TEST(ScreenTextPreparation, TheScaleBringsTheMedianGlyphToTheTargetWithinLimits) {
    const PreparationSettings settings;  // target 16, from 1.25 up to 4
    EXPECT_EQ(scaleForGlyphHeight(std::nullopt, settings), 1.0);
    EXPECT_DOUBLE_EQ(scaleForGlyphHeight(8.0, settings), 2.0);
    EXPECT_DOUBLE_EQ(scaleForGlyphHeight(12.0, settings), 16.0 / 12.0);
    EXPECT_EQ(scaleForGlyphHeight(13.0, settings), 1.0);  // 1.23: not worth it
    EXPECT_EQ(scaleForGlyphHeight(30.0, settings), 1.0);
    EXPECT_EQ(scaleForGlyphHeight(2.0, settings), 4.0);
}

TEST(ScreenTextPreparation, OnlyTextFarAboveTheEnginesBestSizeIsReduced) {
    const PreparationSettings settings;  // above 40 px, to 32
    const std::vector<std::pair<std::optional<double>, double>> reductions{
        {std::nullopt, 1.0}, {16.0, 1.0}, {40.0, 1.0}, {41.0, 32.0 / 41.0}, {64.0, 0.5}, {125.0, 32.0 / 125.0},
    };
    for (const auto& [glyphHeight, reduction] : reductions) {
        SCOPED_TRACE(glyphHeight.value_or(-1));
        EXPECT_DOUBLE_EQ(reductionForGlyphHeight(glyphHeight, settings), reduction);
    }
}

// Drawn one under the other on white.
std::vector<std::uint8_t> stacked(const std::vector<ScreenTextImage>& images) {
    int width = 0, height = 0;
    for (const auto& image : images) {
        width = std::max(width, image.width);
        height += image.height;
    }
    PixPtr page(pixCreate(width, height, 8));
    pixSetAll(page.get());
    int top = 0;
    for (const auto& image : images) {
        PixPtr grey = decodedGreyImage(image.png);
        pixRasterop(page.get(), 0, top, image.width, image.height, PIX_SRC, grey.get(), 0, 0);
        top += image.height;
    }
    return encodePix(page.get());
}

TEST(ScreenTextPreparation, VeryLargeTextIsReducedUnlessSmallTextSharesThePage) {
    for (bool dark : {false, true}) {
        SCOPED_TRACE(dark ? "dark" : "light");
        const auto large = sample(120, dark);
        const auto prepared = prepareScreenText(large.png, NormalizedRect::full(), {});
        EXPECT_EQ(prepared.inverted, dark);
        EXPECT_LT(prepared.geometry.scale, 0.6);
        const auto glyph = medianGlyphHeight(*prepared.pix, 255);
        ASSERT_TRUE(glyph.has_value());
        EXPECT_NEAR(*glyph, 36.0, 6.0);
        // The prepared image is the reduced capture with its border.
        EXPECT_NEAR(pixGetWidth(prepared.pix.get()) - 2 * prepared.geometry.padding, large.width * prepared.geometry.scale, 1.0);
    }
    // A large title over lines of screen text: reduced, those would be too small to read.
    const auto title = sample(120, false);
    const auto body = sample(13, false);
    const auto page = stacked({title, body, body});
    EXPECT_GE(prepareScreenText(page, NormalizedRect::full(), {}).geometry.scale, 1.0);
}

struct Placed {
    const ScreenTextImage* image;
    int x = 0;
    int y = 0;
};

// Grey drawings placed on a page of `background`.
PixPtr placedOn(int width, int height, l_uint32 background, const std::vector<Placed>& drawings) {
    PixPtr page(pixCreate(width, height, 8));
    pixSetAllArbitrary(page.get(), background);
    for (const auto& [image, x, y] : drawings) {
        PixPtr grey = decodedGreyImage(image->png);
        pixRasterop(page.get(), x, y, image->width, image->height, PIX_SRC, grey.get(), 0, 0);
    }
    return page;
}

// How many pixels of `box` in the capture, of those whose grey level `selects`, read darker
// than half way in the prepared image (which holds the capture at its own scale).
int darkIn(PIX& capture, const PreparedImage& prepared, const PixelBox& box,
           const std::function<bool(l_uint32)>& selects, int& selected) {
    int dark = 0;
    selected = 0;
    const int padding = prepared.geometry.padding;
    for (int y = box.top; y < box.bottom; ++y) {
        for (int x = box.left; x < box.right; ++x) {
            if (!selects(greyAt(&capture, x, y))) continue;
            ++selected;
            if (greyAt(prepared.pix.get(), x + padding, y + padding) < 128) ++dark;
        }
    }
    return dark;
}

// The strokes of a large bold title are as wide as half the area the finder of dark panels
// looks at: their middles must not be taken for panels and turned over, which leaves hollow
// letters, while a dark panel of small text beside the title still is.
TEST(ScreenTextPreparation, LargeBoldStrokesStayWholeWhileADarkPanelBesideThemIsTurnedOver) {
    struct Case {
        const char* name;
        bool dark;
        bool panel;  // a dark panel of small text beside the title on a light page
    };
    const auto bold = dejaVuSans().parent_path() / "DejaVuSans-Bold.ttf";
    PreparationSettings asItIs;
    asItIs.minimumScale = 100;  // compared pixel by pixel, at the capture's own scale
    for (const auto& [name, dark, panel] : {Case{"light", false, false}, Case{"dark", true, false},
                                           Case{"light with a dark panel", false, true}}) {
        SCOPED_TRACE(name);
        ScreenTextStyle titleStyle;
        titleStyle.font = bold;
        titleStyle.pixelSize = 140;
        ScreenTextStyle bodyStyle;
        bodyStyle.font = dejaVuSans();
        if (dark) {
            titleStyle.foreground = bodyStyle.foreground = 0xdddddd;
            titleStyle.background = bodyStyle.background = 0x1e1e1e;
        }
        const auto title = renderScreenText({"Meadow"}, titleStyle);
        const auto body = renderScreenText(kSample, bodyStyle);
        ScreenTextStyle panelStyle = bodyStyle;
        panelStyle.foreground = 0xdddddd;
        panelStyle.background = 0x23272e;
        panelStyle.margin = 16;
        panelStyle.lineSpacing = 1.5;
        const auto side = renderScreenText(kSample, panelStyle);
        const int width = title.width + (panel ? side.width : 0);
        std::vector<Placed> drawings{{&title, 0, 0}, {&body, 0, title.height}};
        if (panel) drawings.push_back({&side, title.width, 0});
        const PixPtr capture = placedOn(width, title.height + body.height, dark ? 0x1e : 0xff, drawings);
        const auto prepared = prepareScreenText(encodePix(capture.get()), NormalizedRect::full(), asItIs);
        ASSERT_EQ(prepared.geometry.scale, 1.0);
        // Every pixel of the title's ink reads dark, as the engine needs it.
        const PixelBox titleBox{0, 0, title.width, title.height};
        const auto ink = [lightInk = dark](l_uint32 grey) { return lightInk ? grey > 0xc0 : grey < 0x40; };
        int inkPixels = 0;
        EXPECT_EQ(darkIn(*capture, prepared, titleBox, ink, inkPixels), inkPixels);
        EXPECT_GT(inkPixels, 10'000);
        if (!panel) continue;
        // The panel's background reads light, but in its corners, which the finder rounds.
        const PixelBox panelBox{title.width, 0, width, side.height};
        const auto panelBackground = [](l_uint32 grey) { return grey < 0x40; };
        int backgroundPixels = 0;
        const int stayedDark = darkIn(*capture, prepared, panelBox, panelBackground, backgroundPixels);
        EXPECT_LT(stayedDark, backgroundPixels / 10);
        EXPECT_GT(backgroundPixels, side.width * side.height / 2);
    }
}

}  // namespace
}  // namespace platform::vision
