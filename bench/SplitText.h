#pragma once

#include <string_view>
#include <vector>

namespace corvane::bench {

// The pieces of `text` between the separators, empty ones included: "a\t\tb" is "a", "", "b".
std::vector<std::string_view> splitText(std::string_view text, char separator);

}  // namespace corvane::bench
