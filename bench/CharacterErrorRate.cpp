/*
 * Scores how far a recognized text is from the expected one, as edit distance over expected
 * length. Both texts go through the same normalization or folding before editDistance compares
 * them, so extra spaces and blank lines cost nothing. The two counts stay apart until rate()
 * divides them, which lets results be summed over many images first.
 */
#include "bench/CharacterErrorRate.h"

#include <unicode/uchar.h>
#include <unicode/unistr.h>

#include <algorithm>
#include <numeric>
#include <vector>

namespace corvane::bench {
namespace {

std::u32string decoded(std::string_view utf8) {
    const auto text = icu::UnicodeString::fromUTF8(icu::StringPiece(utf8.data(), static_cast<int32_t>(utf8.size())));
    std::u32string scalars;
    // ICU strings are UTF-16, so the index must step by whole scalars: U+1F600 fills units 0 and
    // 1, and the next index is 2.
    for (int32_t index = 0; index < text.length(); index = text.moveIndex32(index, 1)) {
        scalars.push_back(static_cast<char32_t>(text.char32At(index)));
    }
    return scalars;
}

bool isLineBreak(char32_t scalar) {
    return scalar == U'\n' || scalar == U'\r' || scalar == U'\v' || scalar == U'\f' || scalar == U'\u0085' ||
           scalar == U'\u2028' || scalar == U'\u2029';
}

// Appends `line` with its white space collapsed, after a "\n" when text came before.
void appendLine(std::u32string& text, const std::u32string& line) {
    std::u32string collapsed;
    bool pendingSpace = false;
    for (char32_t scalar : line) {
        if (u_isUWhiteSpace(static_cast<UChar32>(scalar))) {
            // A space is owed only once the line has text, and it is written only when more text
            // follows, so neither end keeps one.
            pendingSpace = !collapsed.empty();
            continue;
        }
        if (pendingSpace) collapsed.push_back(U' ');
        pendingSpace = false;
        collapsed.push_back(scalar);
    }
    if (collapsed.empty()) return;
    if (!text.empty()) text.push_back(U'\n');
    text += collapsed;
}

}  // namespace

std::u32string normalizedText(std::string_view utf8) {
    std::u32string text;
    std::u32string line;
    for (char32_t scalar : decoded(utf8)) {
        if (!isLineBreak(scalar)) {
            line.push_back(scalar);
            continue;
        }
        appendLine(text, line);
        line.clear();
    }
    appendLine(text, line);
    return text;
}

std::u32string foldedText(std::string_view utf8) {
    std::u32string text;
    // Normalized text has a single "\n" between two non-empty lines, so swapping one for one
    // cannot produce double or outer spaces.
    for (char32_t scalar : normalizedText(utf8)) text.push_back(scalar == U'\n' ? U' ' : scalar);
    return text;
}

std::size_t editDistance(std::u32string_view from, std::u32string_view to) {
    std::vector<std::size_t> previous(to.size() + 1);
    std::iota(previous.begin(), previous.end(), std::size_t{0});
    std::vector<std::size_t> current(to.size() + 1);
    for (std::size_t row = 1; row <= from.size(); ++row) {
        current[0] = row;
        for (std::size_t column = 1; column <= to.size(); ++column) {
            const std::size_t substitution = previous[column - 1] + (from[row - 1] == to[column - 1] ? 0 : 1);
            current[column] = std::min({previous[column] + 1, current[column - 1] + 1, substitution});
        }
        // Only two rows of the table are kept. After the swap `previous` is the finished row, also
        // when `from` is empty and the result is to.size(). From "ab" to "b" the rows are 0 1, 1 1
        // and 2 1, giving 1.
        std::swap(previous, current);
    }
    return previous[to.size()];
}

double CharacterErrors::rate() const {
    if (expectedLength == 0) return errors == 0 ? 0.0 : 1.0;
    return static_cast<double>(errors) / static_cast<double>(expectedLength);
}

CharacterErrors& CharacterErrors::operator+=(const CharacterErrors& other) {
    errors += other.errors;
    expectedLength += other.expectedLength;
    return *this;
}

CharacterErrors CharacterErrors::missed(std::size_t expectedLength) {
    // missed(0) is 1 error over length 0, which rate() scores as 1.
    return {std::max<std::size_t>(expectedLength, 1), expectedLength};
}

CharacterErrors characterErrors(std::string_view expected, std::string_view recognized) {
    const auto want = normalizedText(expected);
    const auto got = normalizedText(recognized);
    return {editDistance(want, got), want.size()};
}

CharacterErrors foldedCharacterErrors(std::string_view expected, std::string_view recognized) {
    const auto want = foldedText(expected);
    const auto got = foldedText(recognized);
    return {editDistance(want, got), want.size()};
}

}  // namespace corvane::bench
