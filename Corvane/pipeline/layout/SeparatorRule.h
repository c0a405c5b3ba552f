#pragma once

#include "Corvane/pipeline/layout/ClosedRange.h"
#include "Corvane/pipeline/layout/LineBoundary.h"
#include "Corvane/pipeline/layout/TextLineSeparator.h"

#include <array>
#include <optional>
#include <string_view>

namespace corvane::pipeline {

// The rules that choose the separator between two lines, in declaration order (their
// evaluation order is another, see decideSeparator).
enum class SeparatorRule {
    boundinBoxIntersact,
    lineStartsWithLowerCase,
    hasNormlaLIneHeightWithoutDot,
    hasLeftOrRightIndentation,
    hasNnormalLineHeight,
    haveDifferentLineHeights,
};

// Characters that end a sentence, searched from the front.
inline constexpr std::array<std::string_view, 5> sentenceEndCharacters{".", "?", "!", ":", "\""};

bool isSentenceEndCharacter(std::string_view character);

// The separator at one boundary and the rule that chose it; no rule when none fired and
// the separator is the fallback space.
struct SeparatorDecision {
    TextLineSeparator separator = TextLineSeparator::space;
    std::optional<SeparatorRule> rule;

    bool operator==(const SeparatorDecision&) const = default;
};

// Evaluates the rules in order (contained box, lowercase start, different heights, close
// without a sentence end, indentation, close, far after a sentence end); the first that
// fires decides. `faultRange` is the accepted previous height in percent of the current.
SeparatorDecision decideSeparator(const LineBoundary& boundary, ClosedRange faultRange);

// The text `separator` puts between two lines: nothing for a space between a line that
// ends and one that begins with a Han or kana character (Chinese and Japanese put no space
// where a paragraph's line wraps, as they put none between words), else the separator.
std::string_view separatorText(TextLineSeparator separator, const LineBoundary& boundary);

}  // namespace corvane::pipeline
