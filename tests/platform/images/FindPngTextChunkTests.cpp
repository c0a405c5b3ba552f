/*
 * Checks how the search for a keyword's text picks its answer from a PNG's chunks. Each table row
 * feeds bytes to searchFor, which looks for the keyword "n" and accepts only digits, then compares
 * both the text and whether the keyword turned up at all. A separate test counts calls to the
 * accepting function and looks at the stream position to show that the search ends early.
 */
#include "platform/images/FindPngTextChunk.h"
#include "tests/platform/images/PngBuilder.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <sstream>
#include <string>

namespace platform::images {
namespace {

using test::PngBuilder;

bool isNumber(std::string_view text) {
    // all_of is true for an empty range, so the explicit test is what makes an empty text count as
    // rejected.
    return !text.empty() && std::all_of(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; });
}

PngTextChunkSearch searchFor(const std::string& bytes, std::string_view keyword) {
    std::istringstream stream(bytes);
    return findPngTextChunk(stream, keyword, isNumber);
}

// A missing text with keywordSeen true means the keyword was there but none of its texts was
// accepted; with false, the search met no such keyword before it ended.
struct SearchCase {
    const char* name;
    std::string bytes;
    std::optional<std::string> text;
    bool keywordSeen;
};

class PngTextChunkSearches : public ::testing::TestWithParam<SearchCase> {};

TEST_P(PngTextChunkSearches, TakeTheFirstAcceptedTextOfTheKeyword) {
    const auto search = searchFor(GetParam().bytes, "n");
    EXPECT_EQ(search.text, GetParam().text);
    EXPECT_EQ(search.keywordSeen, GetParam().keywordSeen);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, PngTextChunkSearches,
    ::testing::Values(
        SearchCase{"NotAPng", "n\0" "12", std::nullopt, false},
        SearchCase{"NoTextChunks", PngBuilder().image().end().bytes(), std::nullopt, false},
        SearchCase{"OnlyOtherKeywords", PngBuilder().text("m", "1").text("nn", "2").text("N", "3").end().bytes(),
                   std::nullopt, false},
        SearchCase{"AfterOtherKeywordsAndImageData", PngBuilder().text("m", "1").image().text("n", "42").end().bytes(),
                   "42", true},
        SearchCase{"FirstOfRepeated", PngBuilder().text("n", "1").text("n", "2").end().bytes(), "1", true},
        SearchCase{"RejectedThenAccepted", PngBuilder().text("n", "x").text("m", "5").text("n", "7").end().bytes(), "7",
                   true},
        SearchCase{"OnlyRejected", PngBuilder().text("n", "x").text("n", "").end().bytes(), std::nullopt, true},
        SearchCase{"AcceptedAfterEndIsNotThere", PngBuilder().text("n", "x").end().text("n", "7").bytes(), std::nullopt,
                   true},
        SearchCase{"AcceptedBeyondABrokenChunk",
                   PngBuilder().chunkWithLength("IDAT", 0x80000000U, "").checksum().text("n", "7").bytes(), std::nullopt,
                   false}),
    [](const ::testing::TestParamInfo<SearchCase>& testCase) { return std::string(testCase.param.name); });

TEST(FindPngTextChunk, StopsReadingAtTheFirstAcceptedText) {
    const std::string head = PngBuilder().text("n", "x").text("n", "1").bytes();
    PngBuilder tail;
    for (int index = 0; index < 1000; ++index) tail.text("n", std::to_string(index));
    // Each builder starts with the 8-byte signature, so the tail's is cut off and its chunks carry
    // on where the head stops.
    std::istringstream stream(head + tail.end().bytes().substr(8));
    int asked = 0;
    const auto search = findPngTextChunk(stream, "n", [&](std::string_view text) {
        ++asked;
        return isNumber(text);
    });
    EXPECT_EQ(search.text, "1");
    // "x" is refused and "1" accepted, which makes two calls; the thousand further "n" chunks must
    // not add to them.
    EXPECT_EQ(asked, 2);
    EXPECT_LE(stream.tellg(), static_cast<std::streamoff>(head.size()));
}

}  // namespace
}  // namespace platform::images
