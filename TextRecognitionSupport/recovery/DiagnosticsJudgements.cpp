#include "TextRecognitionSupport/recovery/RecognitionDiagnostics.h"

#include <algorithm>

namespace corvane {
namespace {

bool isE5RTCode13(const RecognitionDiagnostics::ErrorDetails& error) {
    return error.runtime == "e5rt" && error.runtimeCode == 13;
}

bool anyE5RTCode13(const std::vector<RecognitionDiagnostics::ErrorDetails>& errors) {
    return std::any_of(errors.begin(), errors.end(), isE5RTCode13);
}

}  // namespace

// Clearing the cache only helps when there is a cache to clear and the runtime that
// reads it reported its failure.
bool RecognitionDiagnostics::isCacheResetSuggested() const {
    if (category != "01") return false;
    const auto* cache = std::get_if<E5RTCache::present>(&e5rtCache.value);
    if (cache == nullptr || cache->isEmpty) return false;
    if (anyE5RTCode13(finalErrors)) return true;
    return std::any_of(attempts.begin(), attempts.end(),
                       [](const Attempt& attempt) { return anyE5RTCode13(attempt.errors); });
}

bool RecognitionDiagnostics::didRunPrimaryPath() const {
    if (attempts.empty()) return false;
    const auto& state = attempts.front().state;
    return state == "O" || state == "N";
}

}  // namespace corvane
