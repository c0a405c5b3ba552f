/*
 * Chooses what stands between two lines of the joined text. decideSeparator walks a table of tests
 * over one LineBoundary and stops at the first that fires, so the table's order is part of the
 * result. separatorText then turns the decision into characters and may still drop a space.
 */
#include "Corvane/pipeline/layout/SeparatorRule.h"

#include "Corvane/pipeline/layout/CharacterCase.h"
#include "platform/vision/HanKanaCharacters.h"

#include <algorithm>
#include <cmath>

namespace corvane::pipeline {
namespace {

using Test = bool (*)(const LineBoundary&, ClosedRange);

struct RuleCheck {
    SeparatorRule rule;
    TextLineSeparator separator;
    Test fires;
};

bool isClose(const LineBoundary& b) { return b.gap <= b.minimumHeight * 0.6; }

bool isFar(const LineBoundary& b) { return b.gap >= b.minimumHeight * 0.8; }

bool previousEndsSentence(const LineBoundary& b) {
    return !b.previousLastCharacter.empty() && isSentenceEndCharacter(b.previousLastCharacter);
}

// NaN (both heights 0) lies outside every range, and so does the infinity of a current
// height of 0 under a previous one that is not.
bool heightsDiffer(const LineBoundary& b, ClosedRange faultRange) {
    // A previous height of 0.03 over a current 0.02 gives 150 percent, outside a range of 60 to
    // 140, so the rule fires.
    return !faultRange.contains(b.previousHeight / (b.currentHeight / 100));
}

bool isIndented(const LineBoundary& b) {
    // In a block 0.8 wide, a previous line up to about 0.72 wide counts as indented, whichever
    // side falls short.
    return b.previousWidth <= b.blockWidth - std::fabs(b.blockWidth * -0.1);
}

// A close pair without a sentence end is joined before the indentation test could split it. The
// last two entries share one rule value, so the rule alone does not tell the separator.
constexpr std::array<RuleCheck, 7> rules{{
    {SeparatorRule::boundinBoxIntersact, TextLineSeparator::space,
     [](const LineBoundary& b, ClosedRange) { return b.previousContainsCurrent; }},
    {SeparatorRule::lineStartsWithLowerCase, TextLineSeparator::space,
     [](const LineBoundary& b, ClosedRange) { return isLowercaseCharacter(b.currentFirstCharacter); }},
    {SeparatorRule::haveDifferentLineHeights, TextLineSeparator::lineBreak, heightsDiffer},
    {SeparatorRule::hasNormlaLIneHeightWithoutDot, TextLineSeparator::space,
     [](const LineBoundary& b, ClosedRange) { return isClose(b) && !previousEndsSentence(b); }},
    {SeparatorRule::hasLeftOrRightIndentation, TextLineSeparator::lineBreak,
     [](const LineBoundary& b, ClosedRange) { return isIndented(b); }},
    {SeparatorRule::hasNnormalLineHeight, TextLineSeparator::space,
     [](const LineBoundary& b, ClosedRange) { return isClose(b); }},
    {SeparatorRule::hasNnormalLineHeight, TextLineSeparator::lineBreak,
     [](const LineBoundary& b, ClosedRange) { return isFar(b) && previousEndsSentence(b); }},
}};

}  // namespace

bool isSentenceEndCharacter(std::string_view character) {
    return std::find(sentenceEndCharacters.begin(), sentenceEndCharacters.end(), character) !=
           sentenceEndCharacters.end();
}

SeparatorDecision decideSeparator(const LineBoundary& boundary, ClosedRange faultRange) {
    for (const RuleCheck& check : rules) {
        if (check.fires(boundary, faultRange)) return {check.separator, check.rule};
    }
    // Reached, when no earlier rule fires, by a gap of 0.7 minimum heights (neither close nor far)
    // or by a far gap without a sentence end.
    return {};
}

std::string_view separatorText(TextLineSeparator separator, const LineBoundary& boundary) {
    if (separator == TextLineSeparator::space &&
        platform::vision::startsWrittenWithoutSpaces(boundary.previousLastCharacter) &&
        platform::vision::startsWrittenWithoutSpaces(boundary.currentFirstCharacter)) {
        return {};
    }
    return rawValue(separator);
}

}  // namespace corvane::pipeline
