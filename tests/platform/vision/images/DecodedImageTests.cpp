#include "platform/vision/images/DecodedImage.h"

#include "platform/foundation/Log.h"
#include "platform/vision/VNError.h"
#include "tests/platform/vision/images/ColourPicture.h"
#include "tests/platform/vision/images/StandardErrorCapture.h"
#include "tests/support/ThrownError.h"
#include "tests/support/screentext/ScreenTextImage.h"

#include <gtest/gtest.h>

#include <array>
#include <string>
#include <vector>

namespace platform::vision {
namespace {

using corvane::test::thrownCode;

using corvane::test::encodePix;

PixPtr withTransparency(PIX& colour) {
    PixPtr pix(pixCopy(nullptr, &colour));
    PixPtr alpha(pixCreate(static_cast<int>(pixGetWidth(&colour)), static_cast<int>(pixGetHeight(&colour)), 8));
    for (int y = 0; y < static_cast<int>(pixGetHeight(&colour)); ++y) {
        for (int x = 0; x < static_cast<int>(pixGetWidth(&colour)); ++x) {
            pixSetPixel(alpha.get(), x, y, static_cast<l_uint32>((x + 3 * y) % 256));
        }
    }
    pixSetSpp(pix.get(), 4);
    pixSetRGBComponent(pix.get(), alpha.get(), L_ALPHA_CHANNEL);
    return pix;
}

struct PngKind {
    std::string name;
    PixPtr pix;
};

std::vector<PngKind> pngKinds() {
    PixPtr colour = colourPicture(97, 61);  // odd sizes: rows that do not fill whole words
    PixPtr grey(pixConvertRGBToLuminance(colour.get()));
    std::vector<PngKind> kinds;
    kinds.push_back({"1-bit", PixPtr(pixThresholdToBinary(grey.get(), 128))});
    kinds.push_back({"16-bit grey", PixPtr(pixConvert8To16(grey.get(), 8))});
    kinds.push_back({"colour-mapped", PixPtr(pixOctreeColorQuant(colour.get(), 200, 0))});
    kinds.push_back({"colour with transparency", withTransparency(*colour)});
    kinds.push_back({"grey", std::move(grey)});
    kinds.push_back({"colour", std::move(colour)});
    return kinds;
}

int largestDifference(PIX& first, PIX& second) {
    PixPtr difference(pixAbsDifference(&first, &second));
    if (!difference) return 256;
    l_int32 largest = 0;
    pixGetExtremeValue(difference.get(), 1, L_SELECT_MAX, nullptr, nullptr, nullptr, &largest);
    return largest;
}

TEST(DecodedImage, PngFilesOfEveryKindGiveTheGreyImageLeptonicaReadsFromThem) {
    for (auto& [name, pix] : pngKinds()) {
        SCOPED_TRACE(name);
        ASSERT_TRUE(pix);
        const auto png = encodePix(pix.get(), IFF_PNG);
        PixPtr reference(pixReadMem(png.data(), png.size()));
        ASSERT_TRUE(reference);
        const PixPtr expected = greyImage(*reference);

        const PixPtr decoded = decodeImage(png);
        ASSERT_EQ(pixGetWidth(decoded.get()), pixGetWidth(pix.get()));
        ASSERT_EQ(pixGetHeight(decoded.get()), pixGetHeight(pix.get()));
        const PixPtr grey = greyImage(*decoded);
        // 16-bit levels are rounded to 8 bits rather than cut, and colour maps turn grey
        // through their own table: one level apart at most.
        EXPECT_LE(largestDifference(*grey, *expected), 1);
    }
}

// The text reading greys the whole image and then crops it, so that it can take the grey
// image the code search made: that must give the pixels greying the crop gave, whatever the
// kind of image (transparency, colour maps and bits that do not fill whole words included).
TEST(DecodedImage, GreyingThenCroppingGivesThePixelsOfCroppingThenGreying) {
    auto kinds = pngKinds();
    kinds.push_back({"JPEG", nullptr});
    const auto jpeg = encodePix(colourPicture(97, 61).get(), IFF_JFIF_JPEG);
    for (auto& [name, pix] : kinds) {
        SCOPED_TRACE(name);
        const auto encoded = name == "JPEG" ? jpeg : encodePix(pix.get(), IFF_PNG);
        const PixPtr decoded = decodeImage(encoded);
        const PixPtr greyFirst = greyImage(*decoded);
        for (const auto& [x, y, width, height] : {std::array{0, 0, 97, 61}, std::array{13, 7, 50, 31},
                                                  std::array{33, 1, 64, 60}, std::array{96, 60, 1, 1}}) {
            SCOPED_TRACE(testing::Message() << x << "," << y << " " << width << "x" << height);
            BOX* box = boxCreate(x, y, width, height);
            const PixPtr croppedGrey(pixClipRectangle(greyFirst.get(), box, nullptr));
            const PixPtr cropped(pixClipRectangle(decoded.get(), box, nullptr));
            boxDestroy(&box);
            ASSERT_TRUE(croppedGrey && cropped);
            // Leptonica's crop keeps the alpha bytes but not the count of samples that says
            // they are alpha: the reading used to take a region of a transparent image by its
            // colours alone. Transparency counts as white wherever the region lies.
            pixCopySpp(cropped.get(), decoded.get());
            const PixPtr greyOfCrop = greyImage(*cropped);
            ASSERT_EQ(pixGetWidth(croppedGrey.get()), pixGetWidth(greyOfCrop.get()));
            ASSERT_EQ(pixGetHeight(croppedGrey.get()), pixGetHeight(greyOfCrop.get()));
            l_int32 same = 0;
            pixEqual(croppedGrey.get(), greyOfCrop.get(), &same);
            EXPECT_TRUE(same);
        }
    }
}

// Data cut short or damaged makes libpng, libtiff and Leptonica complain; the complaint
// goes to the log, and the caller gets an error.
TEST(DecodedImage, DamagedDataIsRefusedWithoutAWordOnStandardError) {
    PixPtr picture = colourPicture(120, 80);
    auto truncatedPng = encodePix(picture.get(), IFF_PNG);
    auto damagedPng = truncatedPng;
    truncatedPng.resize(truncatedPng.size() / 2);
    for (std::size_t index = damagedPng.size() / 2; index < damagedPng.size() / 2 + 16; ++index) {
        damagedPng[index] ^= 0x5a;
    }
    auto truncatedTiff = encodePix(picture.get(), IFF_TIFF_ZIP);
    truncatedTiff.resize(truncatedTiff.size() / 2);

    const std::vector<std::pair<std::string, std::vector<std::uint8_t>>> cases{
        {"PNG cut short", truncatedPng}, {"PNG with damaged pixels", damagedPng}, {"TIFF cut short", truncatedTiff}};
    for (const auto& [name, bytes] : cases) {
        SCOPED_TRACE(name);
        const auto& data = bytes;
        const LogCapture log;
        StandardErrorCapture standardError;
        ASSERT_TRUE(standardError.active());
        const auto code = thrownCode(VNErrorDomain, [&] { decodeImage(data); });
        const std::string written = standardError.text();
        EXPECT_EQ(code, VNErrorInvalidImage);
        EXPECT_EQ(written, "");
        const auto entries = log.entries();
        ASSERT_FALSE(entries.empty());
        for (const auto& entry : entries) {
            EXPECT_EQ(entry.category, "ImageDecoding");
            EXPECT_FALSE(entry.redacted().empty());
        }
    }
}

}  // namespace
}  // namespace platform::vision
