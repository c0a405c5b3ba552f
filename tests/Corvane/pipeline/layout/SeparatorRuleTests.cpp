/*
 * Checks which separator, a space or a line break, is chosen between two text lines, and which
 * rule is reported for it. Each table case takes the same baseline boundary, changes a few fields
 * or none, and compares the whole decision. The rules form a priority list: containment, lowercase
 * start, different heights, a small gap without a sentence end, indentation, then a small or a
 * large gap after a sentence end. When none fires, the result is a space with no rule.
 */
#include "Corvane/pipeline/layout/SeparatorRule.h"

#include <gtest/gtest.h>

#include <limits>

namespace corvane::pipeline {
namespace {

constexpr double nan = std::numeric_limits<double>::quiet_NaN();
// Percent bounds for the previous height over the current one: 1.41 over 1 gives 141 and falls
// outside, 1.3 over 1 gives 130 and stays inside.
constexpr ClosedRange faultRange{60, 140};

// A previous line as wide as the block, of height 1, with a full stop at its end, and a
// current line of the same height starting with a capital, far below: rule 7 fires.
LineBoundary farAfterASentence() {
    LineBoundary b;
    b.previousHeight = 1;
    b.currentHeight = 1;
    b.minimumHeight = 1;
    b.previousWidth = 10;
    b.blockWidth = 10;
    b.gap = 0.9;
    b.previousLastCharacter = ".";
    b.currentFirstCharacter = "N";
    return b;
}

struct RuleCase {
    const char* name;
    void (*change)(LineBoundary&);
    SeparatorDecision expected;
};

void PrintTo(const RuleCase& c, std::ostream* os) { *os << c.name; }

using S = TextLineSeparator;
using R = SeparatorRule;

class SeparatorRules : public ::testing::TestWithParam<RuleCase> {};

TEST_P(SeparatorRules, FirstFiringRuleDecides) {
    LineBoundary boundary = farAfterASentence();
    GetParam().change(boundary);
    EXPECT_EQ(decideSeparator(boundary, faultRange), GetParam().expected);
}

INSTANTIATE_TEST_SUITE_P(
    Boundaries, SeparatorRules,
    ::testing::Values(
        RuleCase{"FarAfterASentence", [](LineBoundary&) {}, {S::lineBreak, R::hasNnormalLineHeight}},
        RuleCase{"ContainedBeatsEveryOtherRule",
                 [](LineBoundary& b) {
                     b.previousContainsCurrent = true;
                     // A zero height alone would break the line, so the expected space shows that
                     // containment is tested first.
                     b.currentHeight = 0;
                 },
                 {S::space, R::boundinBoxIntersact}},
        RuleCase{"LowercaseStartBeatsDifferentHeights",
                 [](LineBoundary& b) {
                     b.currentFirstCharacter = "n";
                     b.currentHeight = 0;
                 },
                 {S::space, R::lineStartsWithLowerCase}},
        RuleCase{"UppercaseWithCombiningMarkIsNotLowercase", [](LineBoundary& b) { b.currentFirstCharacter = "E\xCC\x81"; },
                 {S::lineBreak, R::hasNnormalLineHeight}},
        RuleCase{"PreviousMuchTaller", [](LineBoundary& b) { b.previousHeight = 1.41; },
                 {S::lineBreak, R::haveDifferentLineHeights}},
        RuleCase{"HeightsWithinTheRange",
                 [](LineBoundary& b) {
                     b.previousHeight = 1.3;
                     b.currentHeight = 1;
                     b.gap = 0.5;
                 },
                 {S::space, R::hasNnormalLineHeight}},
        RuleCase{"CurrentHeightZeroIsInfinitelyDifferent", [](LineBoundary& b) { b.currentHeight = 0; },
                 {S::lineBreak, R::haveDifferentLineHeights}},
        RuleCase{"BothHeightsZeroIsNotANumber",
                 [](LineBoundary& b) {
                     // 0 over 0 is NaN, which lies in no range, so the heights count as different;
                     // a test for being below 60 or above 140 would miss it.
                     b.previousHeight = 0;
                     b.currentHeight = 0;
                     b.minimumHeight = 0;
                 },
                 {S::lineBreak, R::haveDifferentLineHeights}},
        RuleCase{"NaNGapFiresNoGapRule",
                 [](LineBoundary& b) {
                     // Ordered comparisons with NaN are false, so the gap is neither small nor
                     // large, and with equal heights and a full-width line the default remains.
                     b.gap = nan;
                     b.previousLastCharacter = "x";
                 },
                 {S::space, std::nullopt}},
        RuleCase{"CloseWithoutSentenceEnd",
                 [](LineBoundary& b) {
                     b.gap = 0.6;
                     // One tenth of the block width would count as indentation, but the small gap
                     // without a sentence end is decided earlier.
                     b.previousWidth = 1;
                     b.previousLastCharacter = "x";
                 },
                 {S::space, R::hasNormlaLIneHeightWithoutDot}},
        RuleCase{"EmptyPreviousTextHasNoSentenceEnd",
                 [](LineBoundary& b) {
                     b.gap = 0.1;
                     b.previousLastCharacter = {};
                 },
                 {S::space, R::hasNormlaLIneHeightWithoutDot}},
        RuleCase{"IndentedBeatsCloseAfterASentence",
                 [](LineBoundary& b) {
                     b.gap = 0.1;
                     // 85 percent of the block width already counts as indented and turns the
                     // space of a small gap into a line break.
                     b.previousWidth = 8.5;
                 },
                 {S::lineBreak, R::hasLeftOrRightIndentation}},
        RuleCase{"CloseAfterASentence", [](LineBoundary& b) { b.gap = 0.6; }, {S::space, R::hasNnormalLineHeight}},
        RuleCase{"BetweenTheThresholds", [](LineBoundary& b) { b.gap = 0.7; }, {S::space, std::nullopt}},
        RuleCase{"FarAfterAQuote", [](LineBoundary& b) { b.previousLastCharacter = "\""; },
                 {S::lineBreak, R::hasNnormalLineHeight}},
        RuleCase{"FarWithoutSentenceEnd", [](LineBoundary& b) { b.previousLastCharacter = ";"; },
                 {S::space, std::nullopt}}),
    [](const auto& testCase) { return std::string(testCase.param.name); });

TEST(SeparatorRule, SentenceEndCharacters) {
    for (const char* end : {".", "?", "!", ":", "\""}) EXPECT_TRUE(isSentenceEndCharacter(end)) << end;
    // The whole character is compared: a full stop carrying an accent is not a full stop. The
    // curly closing quote is refused although the straight one is accepted.
    for (const char* other : {",", ";", "", "\xE2\x80\x9D", ".\xCC\x81"}) EXPECT_FALSE(isSentenceEndCharacter(other)) << other;
}

TEST(SeparatorRule, RawValues) {
    EXPECT_EQ(rawValue(TextLineSeparator::space), " ");
    EXPECT_EQ(rawValue(TextLineSeparator::lineBreak), "\n");
}

}  // namespace
}  // namespace corvane::pipeline
