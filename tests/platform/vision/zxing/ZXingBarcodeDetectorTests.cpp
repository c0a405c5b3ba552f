#include "platform/vision/zxing/ZXingBarcodeDetector.h"

#include "platform/foundation/Error.h"
#include "platform/vision/VNError.h"
#include "platform/vision/images/PixPtr.h"
#include "tests/support/screentext/ScreenTextImage.h"
#include "tests/support/ThrownError.h"

#define ZX_USE_UTF8 1
#include <ZXing/BitMatrix.h>
#include <ZXing/CharacterSet.h>
#include <ZXing/MultiFormatWriter.h>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <stdexcept>

namespace platform::vision {
namespace {

using ::testing::UnorderedElementsAre;

struct Placed {
    const ZXing::BitMatrix* code = nullptr;
    int left = 0;
    int top = 0;
};

ZXing::BitMatrix written(ZXing::BarcodeFormat format, const std::string& contents, int width, int height,
                         std::optional<ZXing::CharacterSet> encoding = std::nullopt) {
    ZXing::MultiFormatWriter writer(format);
    writer.setMargin(0);
    if (encoding) writer.setEncoding(*encoding);
    return writer.encode(contents, width, height);
}

// Draws the codes black on white, the way a screen shows them, and encodes the picture.
std::vector<std::uint8_t> pictureOf(const std::vector<Placed>& codes, int width, int height) {
    PixPtr pix(pixCreate(width, height, 8));
    if (!pix) throw std::runtime_error("cannot create image");
    pixSetAllArbitrary(pix.get(), 255);
    for (const auto& [code, left, top] : codes) {
        for (int y = 0; y < code->height(); ++y) {
            for (int x = 0; x < code->width(); ++x) {
                if (code->get(x, y)) pixSetPixel(pix.get(), left + x, top + y, 0);
            }
        }
    }
    return corvane::test::encodePix(pix.get());
}

std::vector<std::optional<std::string>> payloads(const std::vector<BarcodeObservation>& observations) {
    std::vector<std::optional<std::string>> result;
    for (const auto& observation : observations) result.push_back(observation.payloadStringValue);
    return result;
}

TEST(ZXingBarcodeDetector, ReadsAQRCodeAndAnEAN13) {
    ZXingBarcodeDetector detector;
    const auto qr = written(ZXing::BarcodeFormat::QRCode, "https://example.org/corvane?q=1", 180, 180);
    const auto ean = written(ZXing::BarcodeFormat::EAN13, "4006381333931", 285, 90);

    const auto qrOnly = detector.detectBarcodes(pictureOf({{&qr, 30, 30}}, 240, 240));
    ASSERT_EQ(qrOnly.size(), 1U);
    EXPECT_EQ(qrOnly.front().symbology, "QRCode");
    EXPECT_EQ(qrOnly.front().payloadStringValue, "https://example.org/corvane?q=1");

    const auto eanOnly = detector.detectBarcodes(pictureOf({{&ean, 30, 30}}, 345, 150));
    ASSERT_EQ(eanOnly.size(), 1U);
    EXPECT_EQ(eanOnly.front().payloadStringValue, "4006381333931");

    const auto both = detector.detectBarcodes(pictureOf({{&qr, 30, 30}, {&ean, 270, 75}}, 600, 240));
    EXPECT_THAT(payloads(both), UnorderedElementsAre("https://example.org/corvane?q=1", "4006381333931"));
}

TEST(ZXingBarcodeDetector, ACodeOfBinaryDataHasNoPayloadString) {
    ZXingBarcodeDetector detector;
    const std::string bytes{'\x01', '\x02', '\x7f', '\x00', '\x1b', '\x10'};
    const auto code = written(ZXing::BarcodeFormat::QRCode, bytes, 150, 150, ZXing::CharacterSet::BINARY);
    const auto found = detector.detectBarcodes(pictureOf({{&code, 25, 25}}, 200, 200));
    ASSERT_EQ(found.size(), 1U);
    EXPECT_EQ(found.front().payloadStringValue, std::nullopt);
}

TEST(ZXingBarcodeDetector, FindsNothingInTextAndRefusesWhatIsNoImage) {
    ZXingBarcodeDetector detector;
    corvane::test::ScreenTextStyle style;
    style.font = corvane::test::dejaVuSans();
    EXPECT_TRUE(detector.detectBarcodes(corvane::test::renderScreenText({"No code here"}, style).png).empty());

    const std::string text = "not an image";
    const auto error = corvane::test::thrownError(
        [&] { detector.detectBarcodes(std::vector<std::uint8_t>(text.begin(), text.end())); });
    ASSERT_TRUE(error) << "no error";
    EXPECT_EQ(error->domain(), VNErrorDomain);
    EXPECT_EQ(error->code(), VNErrorInvalidImage);
}

}  // namespace
}  // namespace platform::vision
