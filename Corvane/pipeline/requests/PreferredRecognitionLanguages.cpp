/*
 * Asks a text request which languages it supports and puts the user's chosen one in front. The
 * older request works with plain strings and the newer one with Language objects, so each has its
 * own path, and the identifier functions pick one by the system's capability profile. Both paths
 * share the same reordering step, which never adds a language the recognizer did not list.
 */
#include "Corvane/pipeline/requests/PreferredRecognitionLanguages.h"

#include "Corvane/pipeline/requests/LanguageIdentifiers.h"
#include "Corvane/pipeline/settings/SettingsKeys.h"
#include "platform/foundation/CapabilityProfile.h"
#include "platform/foundation/Log.h"

#include <algorithm>

namespace corvane::pipeline {
namespace {

using platform::vision::Language;
using platform::vision::RecognizeTextRequest;
using platform::vision::VNRecognizeTextRequest;

bool usesNewerRequest() { return platform::CapabilityProfile::current().isAtLeast(15); }

// Moves the first entry equal to `preferred` to the front; a list without it, or with it
// first already, stays as it is.
template <typename Value>
std::vector<Value> preferredFirst(std::vector<Value> values, const Value& preferred) {
    // With "fr-FR" preferred, {"en-US", "fr-FR", "de-DE"} becomes {"fr-FR", "en-US", "de-DE"}: the
    // others keep their relative order.
    const auto found = std::find(values.begin(), values.end(), preferred);
    if (found == values.end() || found == values.begin()) return values;
    values.erase(found);
    values.insert(values.begin(), preferred);
    return values;
}

// A failure to list becomes a logged notice and an empty list, which makeLegacyTextRequest takes
// as a reason to leave the request's own languages alone.
std::vector<std::string> supportedLanguagesOf(const VNRecognizeTextRequest& request) {
    try {
        return request.supportedRecognitionLanguages();
    } catch (const std::exception& error) {
        static const auto logger = platform::Logger::forCategory("TextRecognition");
        logger.notice({"The recognizer could not list its languages: ", error.what()});
        return {};
    }
}

VNRecognizeTextRequest freshLegacyRequest() {
    VNRecognizeTextRequest request;
    // Set before the languages are asked for, so the list comes from a request at the same
    // revision that makeLegacyTextRequest uses.
    request.revision = legacyTextRequestRevision(request);
    return request;
}

}  // namespace

int legacyTextRequestRevision(const VNRecognizeTextRequest& request) {
    const int wanted = platform::CapabilityProfile::current().isAtLeast(13)
                           ? platform::vision::VNRecognizeTextRequestRevision3
                           : platform::vision::VNRecognizeTextRequestRevision2;
    // Checked against the request's own list, since the system's version alone does not prove that
    // the recognizer runs the wanted revision.
    const auto supported = request.supportedRevisions();
    if (std::find(supported.begin(), supported.end(), wanted) != supported.end()) return wanted;
    return request.recognizer()->defaultRevision();
}

std::vector<std::string> legacyRecognitionLanguages(const VNRecognizeTextRequest& request) {
    return preferredFirst(supportedLanguagesOf(request), SettingsKeys::recognitionLanguage().value());
}

std::vector<Language> recognitionLanguages(const RecognizeTextRequest& request) {
    // The stored setting is a string, so it is made into a Language first; the match is then
    // decided by Language equality, not by comparing text.
    return preferredFirst(request.supportedRecognitionLanguages(), Language(SettingsKeys::recognitionLanguage().value()));
}

std::vector<std::string> supportedRecognitionLanguageIdentifiers() {
    if (usesNewerRequest()) return languageIdentifiers(RecognizeTextRequest().supportedRecognitionLanguages());
    return supportedLanguagesOf(freshLegacyRequest());
}

std::vector<std::string> preferredRecognitionLanguageIdentifiers() {
    if (usesNewerRequest()) return languageIdentifiers(recognitionLanguages(RecognizeTextRequest()));
    return legacyRecognitionLanguages(freshLegacyRequest());
}

}  // namespace corvane::pipeline
