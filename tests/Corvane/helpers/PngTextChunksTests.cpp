/*
 * Runs readPngTextChunks over in-memory streams, both PNGs written by Qt and chunk sequences put
 * together by hand, some of them deliberately damaged. chunksOf wraps the bytes in a stream, and
 * keywords flattens the result into strings that are easy to compare. An absent result means the
 * data is not a PNG; damage after the signature still yields the chunks read before it.
 */
#include "Corvane/helpers/PngTextChunks.h"
#include "tests/Corvane/helpers/PngFixtures.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <sstream>

namespace corvane {
namespace {

using testing::PngBuilder;

std::optional<std::vector<PngTextChunk>> chunksOf(const std::string& bytes) {
    std::istringstream stream(bytes);
    return readPngTextChunks(stream);
}

// Joins each pair as "keyword=text", so one comparison covers both halves and the order of the
// chunks.
std::vector<std::string> keywords(const std::vector<PngTextChunk>& chunks) {
    std::vector<std::string> names;
    for (const auto& chunk : chunks) names.push_back(chunk.keyword + "=" + chunk.text);
    return names;
}

TEST(PngTextChunks, ReadsTheTextChunksThatQtWrites) {
    auto chunks = chunksOf(testing::qtPngWithText({{"kMDItemScreenCaptureGlobalRect", "10,20,300,200"},
                                                   {"Software", "corvane-screencapture"}}));
    ASSERT_TRUE(chunks);
    auto found = keywords(*chunks);
    // Sorting keeps the test independent of the order in which Qt writes the texts.
    std::sort(found.begin(), found.end());
    EXPECT_EQ(found,
              (std::vector<std::string>{"Software=corvane-screencapture", "kMDItemScreenCaptureGlobalRect=10,20,300,200"}));
}

TEST(PngTextChunks, NotAPngIsAbsentAndAPngWithoutTextIsEmpty) {
    EXPECT_FALSE(chunksOf(""));
    EXPECT_FALSE(chunksOf("GIF89a and more bytes"));
    // Only six of the signature's eight bytes are there, so a correct beginning is not enough.
    EXPECT_FALSE(chunksOf(std::string("\x89PNG\r\n", 6)));
    auto plain = chunksOf(testing::qtPngWithText({}));
    ASSERT_TRUE(plain);
    EXPECT_TRUE(plain->empty());
}

struct ChunkCase {
    const char* name;
    std::string bytes;
    std::vector<std::string> expected;
};

class PngTextChunkShapes : public ::testing::TestWithParam<ChunkCase> {};

TEST_P(PngTextChunkShapes, KeepsWhatIsWholeAndStopsAtTheFirstBrokenChunk) {
    auto chunks = chunksOf(GetParam().bytes);
    ASSERT_TRUE(chunks);
    EXPECT_EQ(keywords(*chunks), GetParam().expected);
}

// A malformed text chunk is skipped and reading goes on, so "b=2" survives; a truncated chunk or
// impossible length ends the reading with "a=1" kept. Keywords have 1 to 79 characters, hence the
// 80. The length 0x80000000 is one above the PNG maximum. The oversized value fills the limit
// alone, and its keyword and separator push the chunk past it. Strings with embedded zeros need an
// explicit length, or they would end at the first zero; only that first zero separates keyword
// from value.
INSTANTIATE_TEST_SUITE_P(
    Shapes, PngTextChunkShapes,
    ::testing::Values(
        ChunkCase{"TextAfterTheImageData",
                  PngBuilder().chunk("IHDR", std::string(13, '\0')).chunk("IDAT", std::string(100, 'x')).text("a", "1").end().bytes(),
                  {"a=1"}},
        ChunkCase{"NothingAfterEnd", PngBuilder().text("a", "1").end().text("b", "2").bytes(), {"a=1"}},
        ChunkCase{"NoEndChunk", PngBuilder().text("a", "1").text("b", "2").bytes(), {"a=1", "b=2"}},
        ChunkCase{"EmptyValue", PngBuilder().text("a", "").bytes(), {"a="}},
        ChunkCase{"ValueWithSeparators", PngBuilder().chunk("tEXt", std::string("a\0b\0c", 5)).bytes(),
                  {std::string("a=b\0c", 5)}},
        ChunkCase{"NoSeparatorIsSkipped", PngBuilder().chunk("tEXt", "novalue").text("b", "2").bytes(), {"b=2"}},
        ChunkCase{"EmptyKeywordIsSkipped", PngBuilder().text("", "x").text("b", "2").bytes(), {"b=2"}},
        ChunkCase{"OverlongKeywordIsSkipped", PngBuilder().text(std::string(80, 'k'), "x").text("b", "2").bytes(), {"b=2"}},
        ChunkCase{"TruncatedTextChunk", PngBuilder().text("a", "1").chunkWithLength("tEXt", 50, std::string("b\0", 2)).bytes(),
                  {"a=1"}},
        ChunkCase{"TruncatedOtherChunk", PngBuilder().text("a", "1").chunkWithLength("IDAT", 5000, "xx").bytes(), {"a=1"}},
        ChunkCase{"ImpossibleLength",
                  PngBuilder().text("a", "1").chunkWithLength("IDAT", 0x80000000U, "").checksum().text("b", "2").bytes(),
                  {"a=1"}},
        ChunkCase{"OversizedTextIsSkipped",
                  PngBuilder().text("a", std::string(kMaximumPngTextChunkSize, 'v')).text("b", "2").bytes(), {"b=2"}},
        ChunkCase{"HeaderCutShort", PngBuilder().text("a", "1").bytes() + std::string("\0\0", 2), {"a=1"}}),
    [](const ::testing::TestParamInfo<ChunkCase>& testCase) { return std::string(testCase.param.name); });

}  // namespace
}  // namespace corvane
