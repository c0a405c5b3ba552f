#include "platform/vision/zxing/ZXingBarcodeDetector.h"

#include "platform/foundation/CancellationError.h"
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

#include <cstdint>
#include <future>
#include <stdexcept>
#include <thread>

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

// Grey levels of a code's modules (ink) and of the page around them (paper).
struct Colours {
    l_uint32 ink = 0;
    l_uint32 paper = 255;
};
constexpr Colours kPrinted{0, 255};
// What a dark theme or a terminal shows: light modules on a dark page.
constexpr Colours kInverted{0xd4, 0x1e};

PixPtr drawnPicture(const std::vector<Placed>& codes, int width, int height, Colours colours) {
    PixPtr pix(pixCreate(width, height, 8));
    if (!pix) throw std::runtime_error("cannot create image");
    pixSetAllArbitrary(pix.get(), colours.paper);
    for (const auto& [code, left, top] : codes) {
        for (int y = 0; y < code->height(); ++y) {
            for (int x = 0; x < code->width(); ++x) {
                if (code->get(x, y)) pixSetPixel(pix.get(), left + x, top + y, colours.ink);
            }
        }
    }
    return pix;
}

// Draws the codes, black on white unless told otherwise, and encodes the picture.
std::vector<std::uint8_t> pictureOf(const std::vector<Placed>& codes, int width, int height,
                                    Colours colours = kPrinted) {
    return corvane::test::encodePix(drawnPicture(codes, width, height, colours).get());
}

// The code of `format` with a quiet zone of `margin` pixels, `moduleSize` pixels a module
// (linear codes `barHeight` pixels tall).
ZXing::BitMatrix scaledCode(ZXing::BarcodeFormat format, const std::string& contents, int moduleSize, int margin,
                            int barHeight = 0) {
    const auto modules = written(format, contents, 0, 0);
    const bool linear = modules.height() == 1;
    ZXing::BitMatrix code(modules.width() * moduleSize + 2 * margin,
                          (linear ? barHeight : modules.height() * moduleSize) + 2 * margin);
    for (int y = margin; y < code.height() - margin; ++y) {
        for (int x = margin; x < code.width() - margin; ++x) {
            if (modules.get((x - margin) / moduleSize, linear ? 0 : (y - margin) / moduleSize)) code.set(x, y);
        }
    }
    return code;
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

TEST(ZXingBarcodeDetector, ReadsInvertedCodesOfEveryKind) {
    struct Row {
        ZXing::BarcodeFormat format;
        std::string contents;
        int moduleSize;
        const char* symbology;
    };
    const Row rows[]{
        {ZXing::BarcodeFormat::QRCode, "https://example.org/dark", 2, "QRCode"},
        {ZXing::BarcodeFormat::QRCode, "Light modules on a dark terminal", 4, "QRCode"},
        {ZXing::BarcodeFormat::DataMatrix, "CVN-DM-0042", 3, "DataMatrix"},
        {ZXing::BarcodeFormat::Code128, "CVN-2024-000173", 2, "Code128"},
        {ZXing::BarcodeFormat::EAN13, "5901234123457", 2, "EAN-13"},
    };
    ZXingBarcodeDetector detector;
    for (const auto& row : rows) {
        const auto code = scaledCode(row.format, row.contents, row.moduleSize, 0, 60);
        const auto found = detector.detectBarcodes(
            pictureOf({{&code, 40, 40}}, code.width() + 80, code.height() + 80, kInverted));
        ASSERT_EQ(found.size(), 1U) << row.contents;
        EXPECT_EQ(found.front().symbology, row.symbology);
        EXPECT_EQ(found.front().payloadStringValue, row.contents);
    }
}

// A printed code and an inverted one side by side on a grey page: both read, each once.
TEST(ZXingBarcodeDetector, ReadsPrintedAndInvertedCodesOfOnePictureOnceEach) {
    const auto printed = scaledCode(ZXing::BarcodeFormat::QRCode, "printed", 3, 12);
    const auto inverted = scaledCode(ZXing::BarcodeFormat::QRCode, "inverted", 3, 12);
    PixPtr pix(pixCreate(320, 160, 8));
    ASSERT_TRUE(pix);
    pixSetAllArbitrary(pix.get(), 128);
    const PixPtr left = drawnPicture({{&printed, 0, 0}}, printed.width(), printed.height(), kPrinted);
    const PixPtr right = drawnPicture({{&inverted, 0, 0}}, inverted.width(), inverted.height(), kInverted);
    pixRasterop(pix.get(), 20, 20, printed.width(), printed.height(), PIX_SRC, left.get(), 0, 0);
    pixRasterop(pix.get(), 180, 20, inverted.width(), inverted.height(), PIX_SRC, right.get(), 0, 0);

    const auto found = ZXingBarcodeDetector().detectBarcodes(corvane::test::encodePix(pix.get()));
    EXPECT_THAT(payloads(found), UnorderedElementsAre("printed", "inverted"));
}

// The library's own downscaled search aborted the process on a linear code large enough to
// be found again in a smaller layer.
TEST(ZXingBarcodeDetector, ReadsALargeLinearCodeOnce) {
    for (const auto format : {ZXing::BarcodeFormat::Code128, ZXing::BarcodeFormat::EAN13}) {
        const auto code = scaledCode(format, format == ZXing::BarcodeFormat::EAN13 ? "4006381333931" : "LARGE-128", 6,
                                     60, 360);
        for (const auto colours : {kPrinted, kInverted}) {
            const auto found = ZXingBarcodeDetector().detectBarcodes(
                pictureOf({{&code, 100, 100}}, code.width() + 200, code.height() + 200, colours));
            ASSERT_EQ(found.size(), 1U) << ZXing::ToString(format);
            EXPECT_EQ(found.front().symbology, ZXing::ToString(format));
        }
    }
}

// Equal labels side by side aborted the process inside the library; one above the other
// they were read as one code.
TEST(ZXingBarcodeDetector, ReadsEqualLinearCodesSideBySideAndStackedEachOnce) {
    const auto label = scaledCode(ZXing::BarcodeFormat::Code128, "CVN-2024-000173", 2, 0, 50);
    const auto ean = scaledCode(ZXing::BarcodeFormat::EAN13, "4006381333931", 2, 0, 100);
    const int w = label.width();
    const int h = label.height();
    ZXingBarcodeDetector detector;
    const auto sideBySide =
        detector.detectBarcodes(pictureOf({{&label, 30, 30}, {&label, w + 90, 30}}, 2 * w + 120, h + 60));
    EXPECT_THAT(payloads(sideBySide), UnorderedElementsAre("CVN-2024-000173", "CVN-2024-000173"));

    const auto stacked = detector.detectBarcodes(
        pictureOf({{&label, 30, 30}, {&label, 30, h + 60}, {&label, 30, 2 * h + 90}}, w + 60, 3 * h + 120));
    EXPECT_THAT(payloads(stacked), UnorderedElementsAre("CVN-2024-000173", "CVN-2024-000173", "CVN-2024-000173"));

    // Tilted, the bars of one code end line by line: still each code once.
    const PixPtr sheet = drawnPicture({{&ean, 40, 40}, {&ean, 40, ean.height() + 100}}, ean.width() + 80,
                                      2 * ean.height() + 140, kPrinted);
    const PixPtr tilted(pixRotate(sheet.get(), 0.07f, L_ROTATE_AREA_MAP, L_BRING_IN_WHITE, 0, 0));
    ASSERT_TRUE(tilted);
    const auto turned = detector.detectBarcodes(corvane::test::encodePix(tilted.get()));
    EXPECT_THAT(payloads(turned), UnorderedElementsAre("4006381333931", "4006381333931"));
}

// A large code seen out of focus (a photo, a zoomed-in screenshot) binarizes into noise at
// full size; a halved copy reads.
TEST(ZXingBarcodeDetector, ReadsALargeBlurredCodeFromASmallerCopy) {
    const auto code = scaledCode(ZXing::BarcodeFormat::QRCode, "https://example.org/large", 30, 120);
    const PixPtr sharp = drawnPicture({{&code, 0, 0}}, code.width(), code.height(), kPrinted);
    const PixPtr blurred(pixBlockconv(sharp.get(), 15, 15));
    ASSERT_TRUE(blurred);
    const auto found = ZXingBarcodeDetector().detectBarcodes(corvane::test::encodePix(blurred.get()));
    ASSERT_EQ(found.size(), 1U);
    EXPECT_EQ(found.front().payloadStringValue, "https://example.org/large");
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

// Grey noise holds nothing for the library to find and plenty for it to try: every search
// over it takes long, and the detector goes through all its passes and halved copies.
std::vector<std::uint8_t> noisePicture(int side) {
    PixPtr pix(pixCreate(side, side, 8));
    if (!pix) throw std::runtime_error("cannot create image");
    std::uint32_t state = 12345;
    for (int y = 0; y < side; ++y) {
        for (int x = 0; x < side; ++x) {
            state = state * 1664525U + 1013904223U;
            pixSetPixel(pix.get(), x, y, state >> 24);
        }
    }
    return corvane::test::encodePix(pix.get(), IFF_BMP);
}

bool cancelled(const std::function<void()>& call) {
    const auto error = corvane::test::thrownError(call);
    return error && dynamic_cast<const CancellationError*>(error.get()) != nullptr;
}

// A stop (the program quitting, the capture cancelled) ends the search at the next of its
// passes, the rest of them left undone.
TEST(ZXingBarcodeDetector, AStopEndsTheSearchBetweenItsPasses) {
    const auto noise = noisePicture(2400);
    ZXingBarcodeDetector detector;

    std::stop_source stoppedBefore;
    stoppedBefore.request_stop();
    EXPECT_TRUE(cancelled([&] { detector.detectBarcodes(noise, stoppedBefore.get_token()); }));

    std::stop_source stoppedWhileRunning;
    auto search = std::async(std::launch::async, [&] {
        return cancelled([&] { detector.detectBarcodes(noise, stoppedWhileRunning.get_token()); });
    });
    // Well before the search could be over (it takes seconds): the stop lands in one of its
    // first passes, or before them, and ends it either way.
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
    stoppedWhileRunning.request_stop();
    EXPECT_TRUE(search.get());
}

}  // namespace
}  // namespace platform::vision
