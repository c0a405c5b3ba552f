/*
 * Rewrites the end of one fragment pair by pair, so replacements can chain: "word -" becomes
 * "word-", and the last pair then swaps that hyphen for the marker.
 */
#include "Corvane/pipeline/layout/LineEndReplacements.h"

#include "Corvane/pipeline/layout/GraphemeClusters.h"

namespace corvane::pipeline {

std::string cleanedLineEnd(std::string_view text) {
    std::string cleaned(text);
    for (const auto& [suffix, replacement] : lineEndReplacements) {
        if (!GraphemeClusters::hasSuffix(cleaned, suffix)) continue;
        cleaned.resize(GraphemeClusters::droppingLast(cleaned, GraphemeClusters::characterCount(suffix)).size());
        cleaned += replacement;
    }
    return cleaned;
}

}  // namespace corvane::pipeline
