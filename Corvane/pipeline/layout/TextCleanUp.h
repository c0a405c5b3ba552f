#pragma once

#include <string>
#include <string_view>

namespace corvane::pipeline {

// Every non-overlapping occurrence of `target` replaced, found in one left-to-right pass
// (so three spaces with "  " → " " become two, not one). An empty target changes nothing.
std::string replacingOccurrences(std::string_view text, std::string_view target, std::string_view replacement);

// The last step of both layout texts: double spaces halved, hyphens before line breaks
// dropped, then the hyphen marker removed before a space and turned back into a hyphen
// everywhere else.
std::string cleanedUpText(std::string_view text);

}  // namespace corvane::pipeline
