#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace corvane::bench {

// The text as both sides are compared: each line trimmed, runs of white space inside it
// made one space, empty lines dropped, lines joined by "\n". Counted in Unicode scalars
// (ill-formed UTF-8 becomes U+FFFD).
std::u32string normalizedText(std::string_view utf8);

// The text with every run of white space, line breaks included, made one space, and
// trimmed: what remains when only the characters and the word boundaries count.
std::u32string foldedText(std::string_view utf8);

// Levenshtein distance: insertions, deletions and substitutions of one scalar each.
std::size_t editDistance(std::u32string_view from, std::u32string_view to);

// Edit distance over the expected length, summed over images for an overall rate.
struct CharacterErrors {
    std::size_t errors = 0;
    std::size_t expectedLength = 0;

    // Errors over expected length; against an empty expectation, 0 when nothing was read
    // and 1 otherwise.
    double rate() const;
    CharacterErrors& operator+=(const CharacterErrors& other);

    // A reading that failed: every expected character missed, and at least one error, so a
    // failure on an image that shows no text is not scored as a perfect reading.
    static CharacterErrors missed(std::size_t expectedLength);
};

// On the normalized texts: line breaks count.
CharacterErrors characterErrors(std::string_view expected, std::string_view recognized);

// On the folded texts: a line break read as a space, or lines merged, costs nothing.
CharacterErrors foldedCharacterErrors(std::string_view expected, std::string_view recognized);

}  // namespace corvane::bench
