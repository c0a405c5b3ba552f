/*
 * Groups images by the start of their names.
 */
#include "bench/ScreenKind.h"

namespace corvane::bench {

std::string screenKind(std::string_view imageName) {
    // With no separator the search gives npos, and substr then takes the whole name.
    const auto word = imageName.substr(0, imageName.find_first_of("-_."));
    return word.empty() ? "(unnamed)" : std::string(word);
}

}  // namespace corvane::bench
