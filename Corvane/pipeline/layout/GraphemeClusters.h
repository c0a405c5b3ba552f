#pragma once

#include <cstddef>
#include <string_view>

namespace corvane::pipeline {

// User-perceived characters (extended grapheme clusters) of UTF-8 text, found with ICU.
// Ill-formed bytes count as characters of their own; nothing here throws for them.
namespace GraphemeClusters {

// The first and the last character of `text`; empty when `text` is empty.
std::string_view firstCharacter(std::string_view text);
std::string_view lastCharacter(std::string_view text);

std::size_t characterCount(std::string_view text);

// Whether the last characters of `text` are the characters of `suffix`, one for one. A
// hyphen that is the tail of a larger character (after a prepended mark, say) is not a
// trailing hyphen. Characters are compared by their bytes: enough for the layout's
// suffixes, which have no other canonical spelling.
bool hasSuffix(std::string_view text, std::string_view suffix);

// `text` without its last `count` characters (empty when it has no more than that).
std::string_view droppingLast(std::string_view text, std::size_t count);

}  // namespace GraphemeClusters

}  // namespace corvane::pipeline
