/*
 * Checks which text chunks the walk reports, in what order, and where it gives up. Most cases go
 * through chunksOf, which walks the same bytes from memory and from a temporary file, demands
 * equal results and returns them for comparison with the table. The walk hands keyword and text to
 * a visitor, whose answer decides whether it goes on; walked always asks for the next chunk, while
 * the last test stops midway. Encoded sample files add real checksums and compressed data to the
 * hand-built shapes.
 */
#include "platform/images/PngTextChunkWalk.h"
#include "tests/platform/images/PngBuilder.h"
#include "tests/support/TemporaryFolder.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace platform::images {
namespace {

using test::PngBuilder;

std::vector<std::string> walked(std::istream& stream) {
    std::vector<std::string> seen;
    walkPngTextChunks(stream, [&](std::string_view keyword, std::string_view text) {
        // Keyword and text are joined into an owned string, so the result does not depend on how
        // long the views stay valid. A text "1" under "a" is recorded as "a=1".
        seen.push_back(std::string(keyword) + "=" + std::string(text));
        return PngWalkStep::next;
    });
    return seen;
}

// Skipping works differently in a file, where only a buffer's worth is in memory, than in a
// stream held in memory; every shape is walked both ways and must come out the same.
class PngStreams : public ::testing::Test {
protected:
    std::vector<std::string> chunksOf(const std::string& bytes) {
        std::istringstream memory(bytes);
        const auto inMemory = walked(memory);
        corvane::test::writeFile(file_, bytes);
        // Binary mode matters: a text-mode stream may translate line endings on some platforms,
        // and the signature itself contains "\r\n".
        std::ifstream stream(file_, std::ios::binary);
        const auto inFile = walked(stream);
        EXPECT_EQ(inMemory, inFile) << "the walk in memory and the walk of the file differ";
        return inFile;
    }

private:
    corvane::test::TemporaryFolder folder_;
    // Initialised from folder_, so it must stay declared after it: members are built in
    // declaration order.
    std::filesystem::path file_ = folder_ / "chunks.png";
};

struct ChunkCase {
    const char* name;
    std::string bytes;
    std::vector<std::string> expected;
};

// PngStreams already derives from ::testing::Test, so the parameter comes from WithParamInterface;
// TestWithParam would bring in a second Test base.
class PngTextChunkShapes : public PngStreams, public ::testing::WithParamInterface<ChunkCase> {};

TEST_P(PngTextChunkShapes, KeepsWhatIsWholeAndStopsAtTheFirstBrokenChunk) {
    EXPECT_EQ(chunksOf(GetParam().bytes), GetParam().expected);
}

const std::string kLongestKeyword(79, 'k');

// An unusable text chunk that is whole is skipped and the walk goes on, but a chunk whose data is
// cut short or whose length is impossible ends it. ImpossibleLength claims 0x80000000 bytes, one
// more than PNG allows, so "b" behind it is not reported. For the size limit, "a" and its
// separator take 2 bytes: limit - 2 bytes of value fill the chunk exactly, and limit - 1 goes one
// over. LastChecksumCutShort has all 3 data bytes, so its text counts without a checksum.
INSTANTIATE_TEST_SUITE_P(
    Shapes, PngTextChunkShapes,
    ::testing::Values(
        ChunkCase{"Empty", "", {}},
        ChunkCase{"OtherFormat", "GIF89a and more bytes", {}},
        ChunkCase{"SignatureCutShort", std::string("\x89PNG\r\n", 6), {}},
        ChunkCase{"NoTextChunks", PngBuilder().image().end().bytes(), {}},
        ChunkCase{"TextAfterTheImageData", PngBuilder().image().text("a", "1").end().bytes(), {"a=1"}},
        ChunkCase{"TextAroundLargeImageData", PngBuilder().text("a", "1").image(3 << 20).text("b", "2").end().bytes(),
                  {"a=1", "b=2"}},
        ChunkCase{"NothingAfterEnd", PngBuilder().text("a", "1").end().text("b", "2").bytes(), {"a=1"}},
        ChunkCase{"NoEndChunk", PngBuilder().text("a", "1").text("b", "2").bytes(), {"a=1", "b=2"}},
        ChunkCase{"EmptyValue", PngBuilder().text("a", "").bytes(), {"a="}},
        ChunkCase{"ValueWithSeparators", PngBuilder().chunk("tEXt", std::string("a\0b\0c", 5)).bytes(),
                  {std::string("a=b\0c", 5)}},
        ChunkCase{"NoSeparatorIsSkipped", PngBuilder().chunk("tEXt", "novalue").text("b", "2").bytes(), {"b=2"}},
        ChunkCase{"EmptyKeywordIsSkipped", PngBuilder().text("", "x").text("b", "2").bytes(), {"b=2"}},
        ChunkCase{"LongestKeyword", PngBuilder().text(kLongestKeyword, "x").bytes(), {kLongestKeyword + "=x"}},
        ChunkCase{"OverlongKeywordIsSkipped", PngBuilder().text(std::string(80, 'k'), "x").text("b", "2").bytes(),
                  {"b=2"}},
        ChunkCase{"OtherTextKindsAreNotRead",
                  PngBuilder().chunk("zTXt", std::string("a\0\0x", 4)).chunk("iTXt", std::string("b\0\0\0\0\0y", 7))
                      .text("c", "3").bytes(),
                  {"c=3"}},
        ChunkCase{"TruncatedTextChunk", PngBuilder().text("a", "1").chunkWithLength("tEXt", 50, std::string("b\0", 2)).bytes(),
                  {"a=1"}},
        ChunkCase{"TruncatedOtherChunk", PngBuilder().text("a", "1").chunkWithLength("IDAT", 5000, "xx").bytes(), {"a=1"}},
        ChunkCase{"TruncatedLargeChunk", PngBuilder().text("a", "1").chunkWithLength("IDAT", 1U << 30, "xx").bytes(),
                  {"a=1"}},
        ChunkCase{"ImpossibleLength",
                  PngBuilder().text("a", "1").chunkWithLength("IDAT", 0x80000000U, "").checksum().text("b", "2").bytes(),
                  {"a=1"}},
        ChunkCase{"TextAtTheSizeLimitIsRead",
                  PngBuilder().text("a", std::string(kMaximumPngTextChunkSize - 2, 'v')).text("b", "2").bytes(),
                  {"a=" + std::string(kMaximumPngTextChunkSize - 2, 'v'), "b=2"}},
        ChunkCase{"OversizedTextIsSkipped",
                  PngBuilder().text("a", std::string(kMaximumPngTextChunkSize - 1, 'v')).text("b", "2").bytes(), {"b=2"}},
        ChunkCase{"LastChecksumCutShort", PngBuilder().text("a", "1").chunkWithLength("tEXt", 3, std::string("b\0" "2", 3)).bytes(),
                  {"a=1", "b=2"}},
        ChunkCase{"HeaderCutShort", PngBuilder().text("a", "1").bytes() + std::string("\0\0", 2), {"a=1"}}),
    [](const ::testing::TestParamInfo<ChunkCase>& testCase) { return std::string(testCase.param.name); });

// Files an encoder wrote, with real checksums and compressed image data.
TEST_F(PngStreams, ReadsTheTextChunksOfEncodedFiles) {
    const auto seeds = std::filesystem::path(CORVANE_TESTS_DIR) / "fuzz/seeds/png_text_chunks";
    const auto read = [&](const char* name) {
        std::ifstream stream(seeds / name, std::ios::binary);
        // A file that failed to open would walk as an empty stream, and the no-text sample would
        // then pass without being read.
        EXPECT_TRUE(stream) << name;
        return walked(stream);
    };
    EXPECT_EQ(read("rect-before-image.png"), std::vector<std::string>{"kMDItemScreenCaptureGlobalRect=10,20,300,200"});
    // The expected order is that of the file, and a text placed behind the image data is still
    // found.
    EXPECT_EQ(read("rect-after-image.png"),
              (std::vector<std::string>{"Software=corvane-screencapture", "kMDItemScreenCaptureGlobalRect=-1920,0,1280,1024"}));
    EXPECT_EQ(read("no-text.png"), std::vector<std::string>{});
}

TEST(PngTextChunkWalk, AVisitorThatSaysStopEndsTheWalkWithTheRestUnread) {
    const std::string head = PngBuilder().image().text("a", "1").text("b", "2").bytes();
    // Dropping the tail's 8-byte signature makes head and tail one continuous PNG, so "c" would be
    // reported if the walk went on.
    std::istringstream stream(head + PngBuilder().text("c", "3").end().bytes().substr(8));
    std::vector<std::string> seen;
    walkPngTextChunks(stream, [&](std::string_view keyword, std::string_view) {
        seen.emplace_back(keyword);
        return keyword == "b" ? PngWalkStep::stop : PngWalkStep::next;
    });
    EXPECT_EQ(seen, (std::vector<std::string>{"a", "b"}));
    // The position may not pass the end of the "b" chunk. It may lie before it, since the walk
    // need not read that chunk's checksum.
    EXPECT_LE(stream.tellg(), static_cast<std::streamoff>(head.size()));
}

}  // namespace
}  // namespace platform::images
