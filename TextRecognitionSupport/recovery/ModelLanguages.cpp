/*
 * Settles which languages an attempt asks its model for and notes the decision in the trace's last
 * attempt. filterLanguages records the requested and supported lists first, then returns early for
 * the caller's own model. For a fallback model it looks up the preferred language and matches the
 * requested ones only once that is found. Without a last attempt the notes are dropped, but the
 * result is the same.
 */
#include "TextRecognitionSupport/recovery/ModelLanguages.h"

#include "TextRecognitionSupport/recovery/LanguageKey.h"
#include "TextRecognitionSupport/recovery/LastAttempt.h"
#include "TextRecognitionSupport/recovery/RecognitionTrace.h"

#include <algorithm>

namespace corvane::TextRecognitionRecovery {
namespace {

// The model's languages with their keys, worked out once per attempt.
struct SupportedLanguages {
    // A reference, not a copy: the caller's list must outlive this object and the pointers that
    // match returns.
    const std::vector<std::string>& identifiers;
    // Parallel to `identifiers`: the key at index i belongs to the identifier at index i, which
    // match relies on.
    std::vector<std::string> keys;

    explicit SupportedLanguages(const std::vector<std::string>& languages) : identifiers(languages) {
        for (const auto& language : languages) keys.push_back(languageKey(language));
    }

    // The first supported language that matches `language`, in the model's order.
    const std::string* match(const std::string& language) const {
        const auto found = std::find(keys.begin(), keys.end(), languageKey(language));
        if (found == keys.end()) return nullptr;
        return &identifiers[static_cast<std::size_t>(found - keys.begin())];
    }
};

struct Choice {
    std::vector<std::string> kept;
    std::vector<std::string> omitted;
};

// Requested {"fr", "ja", "fr"} against a model that matches only "fr" gives kept {"fr"} and
// omitted {"ja"}; the repeated "fr" enters neither list.
Choice chooseSupported(const std::vector<std::string>& requested, const SupportedLanguages& supported,
                       const std::string& preferredMatch) {
    Choice choice;
    for (const auto& language : requested) {
        const std::string* match = supported.match(language);
        if (match == nullptr) {
            choice.omitted.push_back(language);
        } else if (std::find(choice.kept.begin(), choice.kept.end(), *match) == choice.kept.end()) {
            choice.kept.push_back(*match);
        }
    }
    // Keeps a fallback model from being asked for no language at all; the omitted list still names
    // everything requested.
    if (choice.kept.empty()) choice.kept.push_back(preferredMatch);
    return choice;
}

}  // namespace

std::optional<std::vector<std::string>> filterLanguages(const std::vector<std::string>& requested,
                                                        const std::vector<std::string>& supported,
                                                        const std::string& preferredLanguage, bool isFallbackModel,
                                                        RecognitionTrace& trace) {
    auto* attempt = lastAttempt(trace);
    if (attempt != nullptr) {
        attempt->languages = requested;
        attempt->supportedLanguages = supported;
    }
    if (!isFallbackModel) return requested;

    const SupportedLanguages models(supported);
    const std::string* preferredMatch = models.match(preferredLanguage);
    if (preferredMatch == nullptr) {
        if (attempt != nullptr) recordLanguageSkip(*attempt, preferredLanguage, requested);
        return std::nullopt;
    }
    auto choice = chooseSupported(requested, models, *preferredMatch);
    if (attempt != nullptr) {
        attempt->languages = choice.kept;
        attempt->omittedLanguages = std::move(choice.omitted);
    }
    // `kept` was copied into the attempt above because it is still needed here; a member of a
    // local is not moved without the explicit std::move.
    return std::move(choice.kept);
}

void recordLanguageSkip(RecognitionDiagnostics::Attempt& attempt, const std::string& preferredLanguage,
                        const std::vector<std::string>& requested) {
    attempt.skipReason = "Selected language " + preferredLanguage + " is not supported by this model";
    attempt.languages.clear();
    attempt.omittedLanguages = requested;
    attempt.skipsModel = true;
}

}  // namespace corvane::TextRecognitionRecovery
