/*
 * Counts, by kind, the special characters of an expected text that a reader failed to reproduce.
 * specialCharacterErrors makes two passes: the first aligns the folded texts through
 * matchedPositions and sorts characters with specialKindAt, the second looks among the read lines
 * for the expected lines made up of brackets. Only what the expected text holds is counted, so
 * characters the reader made up add nothing. A "{" alone on a line counts in both passes, as code
 * and as a bracket line.
 */
#include "bench/SpecialCharacters.h"

#include "bench/CharacterErrorRate.h"

#include <unicode/uchar.h>

#include <algorithm>
#include <numeric>
#include <vector>

namespace corvane::bench {
namespace {

bool isLetterOrDigit(char32_t scalar) { return u_isalnum(static_cast<UChar32>(scalar)) != 0; }

bool standsBesideLetterOrDigit(std::u32string_view text, std::size_t index) {
    return (index > 0 && isLetterOrDigit(text[index - 1])) ||
           (index + 1 < text.size() && isLetterOrDigit(text[index + 1]));
}

// For each position of `expected`, whether the cheapest alignment with `recognized` matches
// it with the same character.
std::vector<bool> matchedPositions(std::u32string_view expected, std::u32string_view recognized) {
    const std::size_t columns = recognized.size() + 1;
    // The whole table is kept for the walk back, so memory grows with the product of the lengths:
    // two texts of 1,000 characters need about a million cells.
    std::vector<std::size_t> cost((expected.size() + 1) * columns);
    const auto at = [&](std::size_t row, std::size_t column) -> std::size_t& { return cost[row * columns + column]; };
    for (std::size_t column = 0; column < columns; ++column) at(0, column) = column;
    for (std::size_t row = 1; row <= expected.size(); ++row) {
        at(row, 0) = row;
        for (std::size_t column = 1; column < columns; ++column) {
            // Rows stand for the first characters of `expected`, columns for those of
            // `recognized`; a cell holds the fewest edits between the two.
            const std::size_t substitution = at(row - 1, column - 1) + (expected[row - 1] == recognized[column - 1] ? 0 : 1);
            at(row, column) = std::min({at(row - 1, column) + 1, at(row, column - 1) + 1, substitution});
        }
    }
    // For "a-b" read as "ab" the distance is 1. The walk back from the end pairs the b, steps over
    // the dash and pairs the a, which gives true, false, true.
    std::vector<bool> matched(expected.size(), false);
    std::size_t row = expected.size(), column = recognized.size();
    // What is left of `expected` once `recognized` runs out stays unmatched.
    while (row > 0 && column > 0) {
        // Ties go to a match, then a substitution, then a missing character. Another order could
        // mark other positions among equally cheap alignments.
        if (expected[row - 1] == recognized[column - 1] && at(row, column) == at(row - 1, column - 1)) {
            matched[--row] = true;
            --column;
        } else if (at(row, column) == at(row - 1, column - 1) + 1) {
            --row;
            --column;
        } else if (at(row, column) == at(row - 1, column) + 1) {
            --row;
        } else {
            --column;
        }
    }
    return matched;
}

// The line without the spaces around it.
std::string_view trimmed(std::string_view line) {
    // Dropping "\r" as well lets lines with "\r\n" endings equal those with "\n".
    const auto first = line.find_first_not_of(" \t\r");
    if (first == std::string_view::npos) return {};
    return line.substr(first, line.find_last_not_of(" \t\r") - first + 1);
}

std::vector<std::string_view> linesOf(std::string_view text) {
    std::vector<std::string_view> lines;
    // The lines are views into `text`, which must outlive them. With <= an empty text gives one
    // empty line, and "a\n" gives two lines.
    for (std::size_t start = 0; start <= text.size();) {
        const auto end = std::min(text.find('\n', start), text.size());
        lines.push_back(trimmed(text.substr(start, end - start)));
        start = end + 1;
    }
    return lines;
}

bool bracketLine(std::string_view line) {
    const bool bracket = line.find_first_of("{}[]()") != std::string_view::npos;
    // "});" qualifies, while ";" has no bracket and "} else {" contains letters.
    return bracket && line.find_first_not_of("{}[]();,") == std::string_view::npos;
}

}  // namespace

std::string specialKindName(SpecialKind kind) {
    // Indexed by the enum value, so the order must follow SpecialKind. A kind without a name would
    // leave a null pointer to build the string from.
    static const char* const names[kSpecialKinds]{"quote",     "bullet", "dash",        "ellipsis",
                                                  "mark",      "lookalike", "code", "bracket line"};
    return names[static_cast<std::size_t>(kind)];
}

std::optional<SpecialKind> specialKindAt(std::u32string_view text, std::size_t index) {
    // `index` must lie inside `text`; it is not checked here.
    switch (text[index]) {
        case U'\'': case U'"': case U'\u2018': case U'\u2019': case U'\u201C': case U'\u201D':
            return SpecialKind::quote;
        case U'\u2022':
            return SpecialKind::bullet;
        case U'-': case U'\u2013': case U'\u2014':
            return SpecialKind::dash;
        case U'\u2026':
            return SpecialKind::ellipsis;
        case U'\u2122': case U'\u00A9':
            return SpecialKind::mark;
        case U'{': case U'}': case U'[': case U']': case U'<': case U'>': case U'|': case U'\\': case U'`': case U'~':
            return SpecialKind::code;
        case U'0': case U'O': case U'1': case U'l': case U'I':
            // In "10" both digits count, each beside the other, while an "I" between two spaces
            // does not.
            if (standsBesideLetterOrDigit(text, index)) return SpecialKind::lookalike;
            return std::nullopt;
        default:
            return std::nullopt;
    }
}

std::size_t SpecialCharacterErrors::expectedTotal() const {
    return std::accumulate(expected.begin(), expected.end(), std::size_t{0});
}

std::size_t SpecialCharacterErrors::missedTotal() const {
    return std::accumulate(missed.begin(), missed.end(), std::size_t{0});
}

SpecialCharacterErrors& SpecialCharacterErrors::operator+=(const SpecialCharacterErrors& other) {
    for (std::size_t kind = 0; kind < kSpecialKinds; ++kind) {
        expected[kind] += other.expected[kind];
        missed[kind] += other.missed[kind];
    }
    return *this;
}

SpecialCharacterErrors specialCharacterErrors(std::string_view expected, std::string_view recognized) {
    const auto want = foldedText(expected);
    const auto matched = matchedPositions(want, foldedText(recognized));
    SpecialCharacterErrors errors;
    for (std::size_t index = 0; index < want.size(); ++index) {
        const auto kind = specialKindAt(want, index);
        if (!kind) continue;
        ++errors.expected[static_cast<std::size_t>(*kind)];
        if (!matched[index]) ++errors.missed[static_cast<std::size_t>(*kind)];
    }
    // This pass takes the texts unfolded, because it depends on their line breaks.
    const auto read = linesOf(recognized);
    auto next = read.begin();
    constexpr auto kBracketLine = static_cast<std::size_t>(SpecialKind::bracketLine);
    for (const auto line : linesOf(expected)) {
        if (!bracketLine(line)) continue;
        ++errors.expected[kBracketLine];
        // Lines are matched in order, and a miss leaves `next` where it was. With "{", "}", "{"
        // expected and "{", "{" read, just the "}" is missed.
        const auto found = std::find(next, read.end(), line);
        if (found == read.end()) {
            ++errors.missed[kBracketLine];
        } else {
            next = found + 1;
        }
    }
    return errors;
}

}  // namespace corvane::bench
