#include "platform/vision/images/JpegImage.h"

#include "platform/foundation/Log.h"
#include "platform/vision/VNError.h"
#include "platform/vision/images/DecodedImage.h"
#include "tests/platform/vision/images/ColourPicture.h"
#include "tests/platform/vision/images/StandardErrorCapture.h"
#include "tests/support/JpegFixtures.h"
#include "tests/support/ThrownError.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace platform::vision {
namespace {

using corvane::test::thrownCode;

std::vector<std::uint8_t> leptonicaJpeg(PIX& pix, bool progressive) {
    l_uint8* bytes = nullptr;
    size_t size = 0;
    if (pixWriteMemJpeg(&bytes, &size, &pix, 90, progressive ? 1 : 0) != 0 || bytes == nullptr) return {};
    std::vector<std::uint8_t> data(bytes, bytes + size);
    lept_free(bytes);
    return data;
}

int largestDifference(PIX& first, PIX& second) {
    PixPtr difference(pixAbsDifference(&first, &second));
    if (!difference) return 256;
    l_int32 largest = 0;
    pixGetExtremeValue(difference.get(), 1, L_SELECT_MAX, nullptr, nullptr, nullptr, &largest);
    return largest;
}

std::vector<std::string> loggedTexts(const LogCapture& log) {
    std::vector<std::string> texts;
    for (const auto& entry : log.entries()) {
        EXPECT_EQ(entry.category, "ImageDecoding");
        texts.push_back(entry.redacted());
    }
    return texts;
}

// Files as cameras, browsers and editors write them decode to what Leptonica reads from them
// (CMYK files with the inks inverted, as Adobe's programs write them).
TEST(JpegImage, BaselineProgressiveGreyAndCmykFilesGiveThePicture) {
    const PixPtr colour = colourPicture(97, 61);  // odd sizes: rows that do not fill whole words
    const PixPtr grey(pixConvertRGBToLuminance(colour.get()));
    struct Case {
        std::string name;
        std::vector<std::uint8_t> jpeg;
        int depth;
        int tolerance;  // CMYK is turned into RGB in integer steps that may round differently
    };
    const std::vector<Case> cases{{"baseline colour", leptonicaJpeg(*colour, false), 32, 0},
                                  {"progressive colour", leptonicaJpeg(*colour, true), 32, 0},
                                  {"progressive grey", leptonicaJpeg(*grey, true), 8, 0},
                                  {"CMYK", corvane::test::cmykJpeg(*colour), 32, 2}};
    for (const auto& [name, jpeg, depth, tolerance] : cases) {
        SCOPED_TRACE(name);
        ASSERT_FALSE(jpeg.empty());
        ASSERT_TRUE(isJpeg(jpeg));
        const LogCapture log;
        const PixPtr decoded = decodeImage(jpeg);
        ASSERT_TRUE(decoded);
        EXPECT_EQ(pixGetWidth(decoded.get()), 97);
        EXPECT_EQ(pixGetHeight(decoded.get()), 61);
        EXPECT_EQ(pixGetDepth(decoded.get()), depth);
        EXPECT_TRUE(log.entries().empty());
        const PixPtr reference(pixReadMem(jpeg.data(), jpeg.size()));
        ASSERT_TRUE(reference);
        EXPECT_LE(largestDifference(*decoded, *reference), tolerance);
    }
}

// A few hundred bytes of scan headers make a decoder pass over the whole image again and
// again: such a file is refused at the scan past the limit, and the log says so.
TEST(JpegImage, AFileOfHundredsOfEmptyScansIsRefusedAtTheScanPastTheLimit) {
    const auto jpeg = corvane::test::emptyScansJpeg(512, 512, corvane::test::kMostEmptyScans);
    const LogCapture log;
    StandardErrorCapture standardError;
    ASSERT_TRUE(standardError.active());
    EXPECT_EQ(thrownCode(VNErrorDomain, [&] { decodeImage(jpeg); }), VNErrorInvalidImage);
    EXPECT_EQ(standardError.text(), "");
    EXPECT_EQ(loggedTexts(log), std::vector<std::string>{"JPEG data refused at scan 301: more than 300 scans"});
}

// Scan headers without their data, a file of a few hundred bytes, would each cost a pass
// over the whole image and the memory of its coefficients: they are counted before anything
// is decoded, and the file is refused. A file cut short in its last scan still decodes.
TEST(JpegImage, ScansWithoutTheirDataAreRefusedBeforeAnythingIsDecoded) {
    const auto headers = corvane::test::withoutScanData(corvane::test::emptyScansJpeg(4000, 4000, 20));
    EXPECT_LT(headers.size(), 1000U);
    const LogCapture log;
    StandardErrorCapture standardError;
    ASSERT_TRUE(standardError.active());
    EXPECT_EQ(thrownCode(VNErrorDomain, [&] { decodeImage(headers); }), VNErrorInvalidImage);
    EXPECT_EQ(standardError.text(), "");
    EXPECT_EQ(loggedTexts(log),
              std::vector<std::string>{"JPEG data refused before decoding: 20 scans hold less data than their blocks take"});

    // Cut a few bytes into its first scan's data.
    auto cut = corvane::test::emptyScansJpeg(512, 512, 3);
    const std::vector<std::uint8_t> startOfScan{0xff, 0xda};
    const auto firstScan = std::search(cut.begin(), cut.end(), startOfScan.begin(), startOfScan.end());
    ASSERT_NE(firstScan, cut.end());
    cut.resize(static_cast<std::size_t>(firstScan - cut.begin()) + 20);
    const PixPtr decoded = decodeJpeg(cut);
    ASSERT_TRUE(decoded);
    EXPECT_EQ(pixGetWidth(decoded.get()), 512);
}

// Each limit refuses the scan past it, and not one before: the number of scans, and the
// work they add up to, over a large image, counted in pixels (here with a smaller bound, as
// for an image a hundred times larger).
TEST(JpegImage, EachLimitRefusesTheScanPastItAndNoEarlierOne) {
    struct Case {
        std::string name;
        JpegLimits limits;
        int scans;
        const char* refusal;  // nullptr: decoded
    };
    const std::vector<Case> cases{
        {"as many scans as allowed", {}, 300, nullptr},
        {"one scan more", {}, 301, "JPEG data refused at scan 301: more than 300 scans"},
        {"as much work as allowed", {.scanPixels = 30 * 512 * 512}, 30, nullptr},
        {"one scan's work more", {.scanPixels = 30 * 512 * 512}, 31,
         "JPEG data refused at scan 31: more than 7864320 pixels decoded over all scans"},
    };
    for (const auto& [name, rowLimits, scans, refusal] : cases) {
        SCOPED_TRACE(name);
        const JpegLimits& limits = rowLimits;  // a structured binding cannot be captured (clang 14)
        const auto jpeg = corvane::test::emptyScansJpeg(512, 512, scans);
        const LogCapture log;
        if (refusal == nullptr) {
            const PixPtr decoded = decodeJpeg(jpeg, limits);
            ASSERT_TRUE(decoded);
            EXPECT_EQ(pixGetWidth(decoded.get()), 512);
            EXPECT_TRUE(loggedTexts(log).empty());
        } else {
            EXPECT_EQ(thrownCode(VNErrorDomain, [&] { decodeJpeg(jpeg, limits); }), VNErrorInvalidImage);
            EXPECT_EQ(loggedTexts(log), std::vector<std::string>{refusal});
        }
    }
}

// A progressive file keeps its coefficients whole until its last scan; one that needs more
// memory than the decoder may take is refused rather than allocated.
TEST(JpegImage, AFileNeedingMoreMemoryThanAllowedIsRefused) {
    const auto jpeg = corvane::test::emptyScansJpeg(1024, 1024, 2);
    EXPECT_EQ(thrownCode(VNErrorDomain, [&] { decodeJpeg(jpeg, {.memory = 1 << 20}); }), VNErrorInvalidImage);
    EXPECT_TRUE(decodeJpeg(jpeg));
}

// libjpeg warns about data cut short and goes on with what it has; a file cut in its
// headers holds no image at all. Either way what it says goes to the log.
TEST(JpegImage, DamagedFilesAreLoggedAndThoseWithoutAnImageRefused) {
    const PixPtr colour = colourPicture(120, 80);
    const auto whole = leptonicaJpeg(*colour, false);
    ASSERT_GT(whole.size(), 400U);
    const std::vector<std::uint8_t> cutInPixels(whole.begin(), whole.end() - 200);
    const std::vector<std::uint8_t> cutInHeaders(whole.begin(), whole.begin() + 100);

    const LogCapture log;
    StandardErrorCapture standardError;
    ASSERT_TRUE(standardError.active());
    const PixPtr partial = decodeImage(cutInPixels);
    EXPECT_TRUE(partial);
    EXPECT_EQ(thrownCode(VNErrorDomain, [&] { decodeImage(cutInHeaders); }), VNErrorInvalidImage);
    EXPECT_EQ(standardError.text(), "");
    const auto texts = loggedTexts(log);
    ASSERT_EQ(texts.size(), 2U);
    EXPECT_EQ(texts[0].rfind("JPEG data decoded with ", 0), 0U) << texts[0];
    EXPECT_NE(texts[0].find("Premature end of JPEG file"), std::string::npos) << texts[0];
    EXPECT_EQ(texts[1].rfind("JPEG data could not be decoded: ", 0), 0U) << texts[1];
}

TEST(JpegImage, ASizeOutsideTheLimitsIsRefusedBeforeDecoding) {
    const auto jpeg = corvane::test::emptyScansJpeg(kMaximumImageSide + 1, 8, 1);
    EXPECT_EQ(thrownCode(VNErrorDomain, [&] { decodeJpeg(jpeg); }), VNErrorInvalidImage);
}

}  // namespace
}  // namespace platform::vision
