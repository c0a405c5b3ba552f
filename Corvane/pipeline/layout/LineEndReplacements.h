#pragma once

#include <array>
#include <string>
#include <string_view>

namespace corvane::pipeline {

// Stands for a hyphen that ended a fragment until the texts are finished: the clean-up
// joins the word across a following space, or gives the hyphen back before a line break.
inline constexpr std::string_view hyphenMarker = "$#CLEAN_AFTER$#";

struct LineEndReplacement {
    std::string_view suffix;
    std::string_view replacement;
};

// Tried in this order on the end of every fragment.
inline constexpr std::array<LineEndReplacement, 6> lineEndReplacements{{
    {"-  ", ""},
    {"- ", ""},
    {"  ", " "},
    {" -", "-"},
    {"-\n", "\n"},
    {"-", hyphenMarker},
}};

// Applies every pair of the table in turn, each to the text the pairs before it left:
// when the text ends with the suffix (as characters), the suffix goes and the
// replacement is appended.
std::string cleanedLineEnd(std::string_view text);

}  // namespace corvane::pipeline
