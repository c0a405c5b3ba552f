/*
 * Checks that a text chunk is inserted directly after a PNG's header, that the picture survives
 * it, and that unusable input is refused. Pictures come from encodePng, go through
 * insertPngTextChunk, and are read back both by libpng through decodePng and by the program's own
 * search through rectIn. The two readers cover different things: libpng verifies checksums and
 * pixels, while rectIn shows which of several rectangles wins. The table at the end expects
 * std::invalid_argument for each of its rows.
 */
#include "platform/images/InsertPngTextChunk.h"
#include "platform/images/FindPngTextChunk.h"
#include "platform/images/ScreenCaptureRectText.h"
#include "tests/platform/images/LibPng.h"
#include "tests/platform/images/ScreenCaptureRectIn.h"
#include "tests/platform/images/PngBuilder.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <sstream>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

namespace platform::images {
namespace {

using test::decodePng;
using test::encodePng;
using TextChunks = std::vector<std::pair<std::string, std::string>>;

// Every pixel differs from its neighbours, so a shifted or damaged image data chunk shows.
std::vector<std::uint8_t> gradient(std::uint32_t width, std::uint32_t height) {
    std::vector<std::uint8_t> rgba;
    for (std::uint32_t y = 0; y < height; ++y) {
        for (std::uint32_t x = 0; x < width; ++x) {
            // The casts keep the low eight bits, so larger pictures would wrap: x * 40 passes 255
            // from x = 7. At the sizes used here, up to 5 by 3, the largest values are 160 and
            // 140. Alpha falls with x, so a lost alpha channel shows as well.
            rgba.insert(rgba.end(), {static_cast<std::uint8_t>(x * 40), static_cast<std::uint8_t>(y * 70),
                                     static_cast<std::uint8_t>(x + y), static_cast<std::uint8_t>(255 - x)});
        }
    }
    return rgba;
}

using test::rectIn;

TEST(InsertPngTextChunk, LibpngStillDecodesThePixelsAndVerifiesTheChunk) {
    const auto pixels = gradient(5, 3);
    const std::string rect = formatScreenCaptureRect({800, 0, 5, 3});
    const std::string png = insertPngTextChunk(encodePng(5, 3, pixels), kScreenCaptureRectKeyword, rect);

    const auto decoded = decodePng(png);
    EXPECT_EQ(decoded.width, 5U);
    EXPECT_EQ(decoded.height, 3U);
    EXPECT_EQ(decoded.rgba, pixels);
    EXPECT_EQ(decoded.texts, (TextChunks{{std::string(kScreenCaptureRectKeyword), "800,0,5,3"}}));
    EXPECT_EQ(rectIn(png), "800,0,5,3");

    std::string damaged = png;
    // Flips one bit in the first checksum byte of the inserted chunk. The sum steps over 33 bytes
    // of signature and IHDR, 8 of length and type, the keyword, its zero separator and the text.
    // Keyword and text stay intact, so only a checksum comparison can notice the damage.
    damaged[33 + 8 + kScreenCaptureRectKeyword.size() + 1 + rect.size()] ^= 1;
    EXPECT_THROW(decodePng(damaged), std::runtime_error) << "libpng verifies the chunk's checksum";
}

TEST(InsertPngTextChunk, StandsRightAfterTheHeaderAheadOfOlderChunks) {
    const std::string older = insertPngTextChunk(encodePng(2, 2, gradient(2, 2)), kScreenCaptureRectKeyword, "1,2,3,4");
    const std::string png = insertPngTextChunk(older, kScreenCaptureRectKeyword, "-5,6,7,8");

    // The length 0x27 is 39: 8 bytes of "-5,6,7,8", one separator and 30 bytes of keyword. The
    // explicit count of 8 keeps the leading zero bytes, at which a plain C string would end.
    EXPECT_EQ(png.substr(33, 8), std::string("\0\0\0\x27tEXt", 8))
        << "the chunk after the 33 bytes of signature and IHDR";
    // The search takes the first acceptable text, so a newer rectangle overrides an older one only
    // because it stands ahead of it. The older chunk is kept, as the next check shows.
    EXPECT_EQ(rectIn(png), "-5,6,7,8");
    EXPECT_EQ(decodePng(png).texts, (TextChunks{{std::string(kScreenCaptureRectKeyword), "-5,6,7,8"},
                                                {std::string(kScreenCaptureRectKeyword), "1,2,3,4"}}));
}

TEST(InsertPngTextChunk, TakesTheStandardsEdgeKeywordsAndTexts) {
    // 79 bytes is the longest keyword accepted; the rejection table holds the matching case of 80.
    // The text may be empty or contain a newline, though a newline in the keyword is refused.
    const std::string longest(79, 'k');
    const std::string latin1 = "Caf\xe9 \xff";
    const std::string png = encodePng(1, 1, gradient(1, 1));
    EXPECT_EQ(decodePng(insertPngTextChunk(png, longest, "")).texts, (TextChunks{{longest, ""}}));
    EXPECT_EQ(decodePng(insertPngTextChunk(png, latin1, "two\nlines")).texts, (TextChunks{{latin1, "two\nlines"}}));
}

// A row breaks either the PNG or the keyword and text, and keeps the other side valid, so the
// exception can be put down to a single cause.
struct RejectedInput {
    const char* name;
    std::string png;
    std::string keyword;
    std::string text;
};

class InsertPngTextChunkRejects : public ::testing::TestWithParam<RejectedInput> {};

TEST_P(InsertPngTextChunkRejects, WhatIsNoPngOrNoTextChunk) {
    EXPECT_THROW(insertPngTextChunk(GetParam().png, GetParam().keyword, GetParam().text), std::invalid_argument);
}

std::string validPng() { return encodePng(1, 1, gradient(1, 1)); }

// TruncatedHeader keeps 32 of the 33 bytes of signature and IHDR, so even a missing last checksum
// byte is refused. Strings with an embedded zero pass their length, or they would end at it. Two
// literals are split on purpose: "\xa0" would take the following b as another hex digit, and "\0"
// the following 3 as another octal digit.
INSTANTIATE_TEST_SUITE_P(
    Cases, InsertPngTextChunkRejects,
    ::testing::Values(RejectedInput{"Empty", "", "k", "t"},
                      RejectedInput{"SignatureOnly", std::string("\x89PNG\r\n\x1a\n", 8), "k", "t"},
                      RejectedInput{"NotAPng", "GIF89a" + validPng().substr(6), "k", "t"},
                      RejectedInput{"TextBeforeHeader", test::PngBuilder().text("k", "t").image().end().bytes(), "k",
                                    "t"},
                      RejectedInput{"TruncatedHeader", validPng().substr(0, 32), "k", "t"},
                      RejectedInput{"EmptyKeyword", validPng(), "", "t"},
                      RejectedInput{"KeywordOf80", validPng(), std::string(80, 'k'), "t"},
                      RejectedInput{"LeadingSpace", validPng(), " k", "t"},
                      RejectedInput{"TrailingSpace", validPng(), "k ", "t"},
                      RejectedInput{"DoubledSpace", validPng(), "a  b", "t"},
                      RejectedInput{"ControlInKeyword", validPng(), "a\nb", "t"},
                      RejectedInput{"NulInKeyword", validPng(), std::string("a\0b", 3), "t"},
                      RejectedInput{"NoBreakSpaceInKeyword", validPng(),
                                    "a\xa0"
                                    "b",
                                    "t"},
                      RejectedInput{"NulInText", validPng(), "k",
                                    std::string("1,2\0"
                                                "3",
                                                5)}),
    [](const ::testing::TestParamInfo<RejectedInput>& testCase) { return std::string(testCase.param.name); });

}  // namespace
}  // namespace platform::images
