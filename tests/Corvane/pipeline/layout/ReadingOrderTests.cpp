#include "Corvane/pipeline/layout/ReadingOrder.h"

#include "Corvane/pipeline/layout/TextAnalyzer.h"

#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

namespace corvane::pipeline {
namespace {

// A box given in thousandths of the image, origin bottom left.
TextAnalyzerObservation fragment(int x, int y, int width, int height, std::string text) {
    return {{x / 1000.0, y / 1000.0, width / 1000.0, height / 1000.0}, std::move(text)};
}

struct PairCase {
    const char* name;
    TextAnalyzerObservation later;
    TextAnalyzerObservation earlier;
    bool readsBefore;
};

void PrintTo(const PairCase& c, std::ostream* os) { *os << c.name; }

class ReadingOrderPair : public ::testing::TestWithParam<PairCase> {};

// Only the later fragment's own extent decides whether the two share a row.
TEST_P(ReadingOrderPair, LaterFragmentReadsBeforeTheEarlierOne) {
    const auto& c = GetParam();
    EXPECT_EQ(readsBefore(c.later, c.earlier), c.readsBefore);
}

INSTANTIATE_TEST_SUITE_P(
    Boxes, ReadingOrderPair,
    ::testing::Values(
        PairCase{"HigherOneReadsFirst", fragment(0, 600, 100, 20, "a"), fragment(0, 500, 100, 20, "b"), true},
        PairCase{"LowerOneDoesNot", fragment(0, 500, 100, 20, "a"), fragment(0, 600, 100, 20, "b"), false},
        PairCase{"SameBottomDoesNot", fragment(0, 500, 100, 5, "a"), fragment(0, 500, 100, 40, "b"), false},
        PairCase{"HigherOneReachingTheMiddleSharesTheRow", fragment(0, 505, 100, 40, "a"),
                 fragment(0, 500, 100, 20, "b"), false},
        PairCase{"ReachingTheMiddleWithItsBottomEdgeSharesTheRow", fragment(0, 510, 100, 20, "a"),
                 fragment(0, 500, 100, 20, "b"), false},
        // The earlier box holds the later one's middle, but not the other way round.
        PairCase{"ShortOneInsideATallOneReadsFirst", fragment(0, 550, 100, 10, "a"),
                 fragment(0, 500, 100, 200, "b"), true}),
    [](const auto& testCase) { return std::string(testCase.param.name); });

// A page of 33 rows, each a label and a value with slightly uneven baselines and heights,
// and beside every eighth row an icon as tall as three rows. The middle row shares the
// icon's row; the row below it starts above the icon's bottom and misses its middle, so it
// reads before the icon, which shares a row with the row that reads before it: no order
// satisfies every comparison, and which ones the sort makes decides the result.
std::vector<TextAnalyzerObservation> pageWithTallIcons() {
    std::vector<TextAnalyzerObservation> page;
    for (int row = 0; row < 33; ++row) {
        const int baseline = 950 - 28 * row;
        page.push_back(fragment(100 + (row * 7) % 5, baseline + (row * 5) % 7 - 3, 300, row % 3 == 0 ? 26 : 20,
                                "L" + std::to_string(row)));
        page.push_back(fragment(500 + (row * 3) % 4, baseline + (row * 11) % 9 - 4, 350, row % 4 == 1 ? 28 : 20,
                                "R" + std::to_string(row)));
        if (row % 8 == 3) page.push_back(fragment(40, baseline - 62, 40, 86, "I" + std::to_string(row)));
    }
    return page;
}

std::vector<std::string> texts(const std::vector<TextAnalyzerObservation>& observations) {
    std::vector<std::string> result;
    for (const auto& observation : observations) result.push_back(observation.text);
    return result;
}

// Worked out apart from StableSort.h, with an independent reference of both sorts. Seventy
// fragments: after the sort by left edge, two runs of 35 made by insertion, merged from the
// end. Icons 3 and 11 end up after the row below their middle one (the insertion puts L5
// past I3, which L4 cannot pass); icons 19 and 27 come out the other way.
TEST(ReadingOrder, SeventyFragmentsBesideTallIcons) {
    auto page = pageWithTallIcons();
    ASSERT_EQ(page.size(), 70u);
    sortIntoReadingOrder(page);
    EXPECT_EQ(texts(page),
              (std::vector<std::string>{"L0",  "R0",  "L1",  "R1",  "L2",  "R2",  "L3",  "R3",  "L5",  "I3",
                                        "L4",  "R4",  "R5",  "L6",  "R6",  "L7",  "R7",  "L8",  "R8",  "L9",
                                        "R9",  "L10", "R10", "L11", "R11", "L13", "I11", "L12", "R12", "R13",
                                        "L14", "R14", "L15", "R15", "L16", "R16", "L17", "R17", "L18", "R18",
                                        "L19", "R19", "I19", "L20", "R20", "L21", "R21", "L22", "R22", "L23",
                                        "R23", "L24", "R24", "L25", "R25", "L26", "R26", "L27", "R27", "I27",
                                        "L28", "R28", "L29", "R29", "L30", "R30", "L31", "R31", "L32", "R32"}));
}

TEST(ReadingOrder, LinesOfTheLayoutFollowIt) {
    const TextAnalyzer analyzer(pageWithTallIcons());
    std::vector<std::string> lines;
    for (const auto& line : analyzer.textBlock().textLines) lines.push_back(line.text);
    EXPECT_EQ(lines, (std::vector<std::string>{
                         "L0 R0",   "L1 R1",   "L2 R2",   "L3 R3",       "L5",      "I3 L4 R4",    "R5",
                         "L6 R6",   "L7 R7",   "L8 R8",   "L9 R9",       "L10 R10", "L11 R11",     "L13",
                         "I11 L12 R12", "R13", "L14 R14", "L15 R15",     "L16 R16", "L17 R17",     "L18 R18",
                         "L19 R19", "I19 L20 R20", "L21 R21", "L22 R22", "L23 R23", "L24 R24",     "L25 R25",
                         "L26 R26", "L27 R27", "I27 L28 R28", "L29 R29", "L30 R30", "L31 R31",     "L32 R32"}));
}

}  // namespace
}  // namespace corvane::pipeline
