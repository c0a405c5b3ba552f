/*
 * Builds the older and the newer text request from the current settings, each time from a new
 * request object. A setting that does not apply is mostly not assigned at all, so the request's
 * own value survives. In the older request the revision comes first, because the language step
 * tests it and reads the languages from the same request.
 */
#include "Corvane/pipeline/requests/RecognitionRequestConfiguration.h"

#include "Corvane/pipeline/requests/CustomWords.h"
#include "Corvane/pipeline/requests/PreferredRecognitionLanguages.h"
#include "Corvane/pipeline/settings/SettingsKeys.h"
#include "platform/foundation/CapabilityProfile.h"

#include <utility>

namespace corvane::pipeline {
namespace {

// An empty setting leaves both properties as the request has them.
template <typename Request>
void applyCustomWords(Request& request) {
    const std::string setting = SettingsKeys::customWords().value();
    // Needed because parsedCustomWords turns an empty string into a list of one empty word, not an
    // empty list.
    if (setting.empty()) return;
    request.customWords = parsedCustomWords(setting);
    request.usesLanguageCorrection = true;
}

}  // namespace

platform::vision::VNRecognizeTextRequest makeLegacyTextRequest(
    platform::vision::VNRecognizeTextRequest::CompletionHandler completionHandler) {
    platform::vision::VNRecognizeTextRequest request(std::move(completionHandler));
    request.revision = legacyTextRequestRevision(request);
    if (platform::CapabilityProfile::current().isAtLeast(13) &&
        SettingsKeys::isAutomaticallyDetectLanguageEnabled().value()) {
        request.automaticallyDetectsLanguage = true;
    }
    applyCustomWords(request);
    // The recognizer's default revision may be lower than this; such a request keeps its own
    // languages.
    if (request.revision >= platform::vision::VNRecognizeTextRequestRevision2) {
        if (auto languages = legacyRecognitionLanguages(request); !languages.empty()) {
            request.recognitionLanguages = std::move(languages);
        }
    }
    return request;
}

platform::vision::RecognizeTextRequest makeTextRequest() {
    platform::vision::RecognizeTextRequest request;
    request.automaticallyDetectsLanguage = SettingsKeys::isAutomaticallyDetectLanguageEnabled().value();
    applyCustomWords(request);
    // An empty list would wipe out the languages the request starts with, so it is not assigned.
    if (auto languages = recognitionLanguages(request); !languages.empty()) {
        request.recognitionLanguages = std::move(languages);
    }
    return request;
}

}  // namespace corvane::pipeline
