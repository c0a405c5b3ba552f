/*
 * Pins how payloads read from code images are compared with those expected, how payload files are
 * split into lines, and which images must be read in full. Matching treats both lists as
 * collections with repeats: order does not matter, but each reading can satisfy one expected
 * payload at most. Tallies from several images add up field by field.
 */
#include "bench/CodeImage.h"
#include "bench/PayloadMatching.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

namespace corvane::bench {
namespace {

using ::testing::ElementsAre;
using Found = std::vector<std::optional<std::string>>;

TEST(PayloadMatching, CountsCodesFoundAndPayloadsRight) {
    struct Row {
        const char* what;
        std::vector<std::string> expected;
        Found found;
        std::size_t right;
    };
    // The found count includes readings that match nothing, even one without a text payload, so
    // found may exceed right. With "a" and "b" expected and "a" reported twice, found is 2 and
    // right is 1.
    const std::vector<Row> rows{
        {"all read, in another order", {"a", "b"}, {"b", "a"}, 2},
        {"nothing found", {"a"}, {}, 0},
        {"a code reported twice counts once", {"a", "b"}, {"a", "a"}, 1},
        {"two equal codes need two readings", {"a", "a"}, {"a"}, 1},
        {"two equal codes read twice", {"a", "a"}, {"a", "a"}, 2},
        {"a code without a text payload matches nothing", {"a"}, {std::nullopt, "b"}, 0},
        {"only exact payloads count", {"4006381333931"}, {"400638133393"}, 0},
        {"a code nobody expected", {}, {"x"}, 0},
    };
    for (const auto& row : rows) {
        const auto tally = tallyPayloads(row.expected, row.found);
        EXPECT_EQ(tally.expected, row.expected.size()) << row.what;
        EXPECT_EQ(tally.found, row.found.size()) << row.what;
        EXPECT_EQ(tally.right, row.right) << row.what;
    }
    EXPECT_THAT(matchedPayloads({"a", "b", "a"}, {"a", "c", "a"}), ElementsAre("a", "a"));

    // The first image gives 1 right of 2 expected with 1 found, the second 1 of 1 with 2 found, so
    // the sums are 3, 3 and 2.
    PayloadTally total = tallyPayloads({"a", "b"}, {"a"});
    total += tallyPayloads({"c"}, {"c", "d"});
    EXPECT_EQ(total.expected, 3U);
    EXPECT_EQ(total.found, 3U);
    EXPECT_EQ(total.right, 2U);
}

TEST(PayloadMatching, PayloadsBeyondCountRepeats) {
    // One "a" in the second list cancels one "a" in the first, and the rest keep their order.
    // Extra entries in the second list, such as "c" below, have no effect.
    EXPECT_THAT(payloadsBeyond({"a", "a", "b"}, {"a"}), ElementsAre("a", "b"));
    EXPECT_THAT(payloadsBeyond({"a", "b"}, {"b", "a", "c"}), ElementsAre());
    EXPECT_THAT(payloadsBeyond({"b", "a"}, {}), ElementsAre("b", "a"));
}

TEST(PayloadMatching, PayloadFilesHoldOneALine) {
    // The CR of a CR LF ending is removed and empty lines are skipped, but spaces around a payload
    // stay, because payloads are compared exactly.
    EXPECT_THAT(payloadLines("https://example.org/a?b=c\r\n\nWIFI:S:x;;\n  spaced  \n"),
                ElementsAre("https://example.org/a?b=c", "WIFI:S:x;;", "  spaced  "));
    EXPECT_THAT(payloadLines("no line break"), ElementsAre("no line break"));
    EXPECT_THAT(payloadLines(""), ElementsAre());
    EXPECT_THAT(payloadLines("\n\r\n"), ElementsAre());
}

// The words are "dark" and "scaled", set off by "-", "_", "." or an end of the name.
TEST(CodeImage, InvertedAndScaledImagesAreKnownByAWordOfTheirName) {
    const std::vector<std::pair<std::string, bool>> rows{
        {"qr-M-3px-dark", true},
        {"screenshot-scaled-125-light", true},
        {"dark_mode_terminal", true},
        {"phone.scaled", true},
        {"qr-M-3px-light", false},
        {"darkroom-label", false},   // a word, not a part of one
        {"downscaled-photo", false},
        {"Dark", false},             // the names the fixtures use are lower case
    };
    for (const auto& [name, must] : rows) EXPECT_EQ(mustReadEveryPayload(name), must) << name;
}

}  // namespace
}  // namespace corvane::bench
