/*
 * Finishes a layout text by running four replacements in a fixed order, each over the whole result
 * of the one before.
 */
#include "Corvane/pipeline/layout/TextCleanUp.h"

#include "Corvane/pipeline/layout/LineEndReplacements.h"

#include <array>
#include <utility>

namespace corvane::pipeline {

std::string replacingOccurrences(std::string_view text, std::string_view target, std::string_view replacement) {
    // An empty target would be found again at the same position without end.
    if (target.empty()) return std::string(text);
    std::string result;
    result.reserve(text.size());
    std::size_t from = 0;
    for (std::size_t found = text.find(target); found != std::string_view::npos;
         found = text.find(target, from)) {
        result.append(text.substr(from, found - from)).append(replacement);
        from = found + target.size();
    }
    result.append(text.substr(from));
    return result;
}

std::string cleanedUpText(std::string_view text) {
    static const std::string markerAndSpace = std::string(hyphenMarker) + " ";
    // The order matters: "-\n" goes first, so a hyphen restored from a marker before a line break
    // survives, and the marker with its space precedes the bare marker, or "exam-" and "ple" would
    // become "exam- ple".
    const std::array<std::pair<std::string_view, std::string_view>, 4> replacements{{
        {"  ", " "},
        {"-\n", "\n"},
        {markerAndSpace, ""},
        {hyphenMarker, "-"},
    }};
    std::string result(text);
    for (const auto& [target, replacement] : replacements) {
        result = replacingOccurrences(result, target, replacement);
    }
    return result;
}

}  // namespace corvane::pipeline
