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
    std::vector<std::size_t> cost((expected.size() + 1) * columns);
    const auto at = [&](std::size_t row, std::size_t column) -> std::size_t& { return cost[row * columns + column]; };
    for (std::size_t column = 0; column < columns; ++column) at(0, column) = column;
    for (std::size_t row = 1; row <= expected.size(); ++row) {
        at(row, 0) = row;
        for (std::size_t column = 1; column < columns; ++column) {
            const std::size_t substitution = at(row - 1, column - 1) + (expected[row - 1] == recognized[column - 1] ? 0 : 1);
            at(row, column) = std::min({at(row - 1, column) + 1, at(row, column - 1) + 1, substitution});
        }
    }
    std::vector<bool> matched(expected.size(), false);
    std::size_t row = expected.size(), column = recognized.size();
    while (row > 0 && column > 0) {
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

}  // namespace

std::string specialKindName(SpecialKind kind) {
    static const char* const names[kSpecialKinds]{"quote", "bullet", "dash", "ellipsis", "mark", "lookalike", "code"};
    return names[static_cast<std::size_t>(kind)];
}

std::optional<SpecialKind> specialKindAt(std::u32string_view text, std::size_t index) {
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
    return errors;
}

}  // namespace corvane::bench
