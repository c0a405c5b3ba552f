#pragma once

#include "TextRecognitionSupport/recovery/RecognitionDiagnostics.h"

#include <optional>
#include <string>
#include <vector>

namespace corvane {
class RecognitionTrace;
}

namespace corvane::TextRecognitionRecovery {

// The languages one attempt asks for. `requested` are the caller's request's languages,
// `supported` those of the attempt's model (already at its revision and level), both in
// order; languages match by languageKey.
//
// The caller's own model (`isFallbackModel` false) asks for `requested` unchanged. A
// fallback model may support fewer: it asks for each requested language it supports, in
// the model's own spelling and once, or, when it supports none of them, for its own form
// of `preferredLanguage` alone. A fallback model that cannot read `preferredLanguage` at
// all is not run: the result is nothing and the attempt is marked as a skip of its whole
// model.
//
// The trace's last attempt, when there is one, gets the requested, supported, kept and
// omitted languages.
std::optional<std::vector<std::string>> filterLanguages(const std::vector<std::string>& requested,
                                                        const std::vector<std::string>& supported,
                                                        const std::string& preferredLanguage, bool isFallbackModel,
                                                        RecognitionTrace& trace);

// Marks `attempt` as skipped because its model cannot read the user's language: no
// languages, all of `requested` omitted, and the rest of its model skipped too.
void recordLanguageSkip(RecognitionDiagnostics::Attempt& attempt, const std::string& preferredLanguage,
                        const std::vector<std::string>& requested);

}  // namespace corvane::TextRecognitionRecovery
