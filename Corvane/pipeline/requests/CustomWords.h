#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace corvane::pipeline {

// The words of the "CustomWords" setting: every space (U+0020) removed, also inside an
// entry, then split at every ",". Empty pieces stay, so a trailing comma or two commas in a
// row give an empty word.
std::vector<std::string> parsedCustomWords(std::string_view setting);

}  // namespace corvane::pipeline
