// The attempts of the newer entry. Its `primary` and `fast` models run a copy of the
// caller's newer request. The newer interface has no revision-2 models, so those run on an
// older request object built from the newer request's settings and performed the way the
// older entry performs.

#include "TextRecognitionSupport/recovery/RecognitionAttempt.h"

#include "TextRecognitionSupport/recovery/ComputeBackend.h"
#include "TextRecognitionSupport/recovery/LastAttempt.h"
#include "TextRecognitionSupport/recovery/LegacyRequestAttempt.h"
#include "TextRecognitionSupport/recovery/LineExtraction.h"
#include "TextRecognitionSupport/recovery/ModelLanguages.h"
#include "TextRecognitionSupport/recovery/RecognitionTrace.h"
#include "TextRecognitionSupport/recovery/RequestCopy.h"

#include <memory>
#include <utility>

namespace corvane::TextRecognitionRecovery {
namespace {

using platform::vision::Language;
using platform::vision::RecognitionLevel;
using platform::vision::RecognizeTextRequest;
using platform::vision::VNRecognizeTextRequest;

// Decides which kind of request object runs the model: older for these two, newer for the rest.
bool isRevision2(Model model) { return model == Model::revision2Accurate || model == Model::revision2Fast; }

// Reads the attempt's copy, so it must run after the level has been adjusted. Only the number of
// custom words is recorded, not the words.
void recordRequestDetails(const RecognizeTextRequest& request, RecognitionTrace& trace) {
    auto* attempt = lastAttempt(trace);
    if (attempt == nullptr) return;
    attempt->api = "modern";
    attempt->revision = "3";
    attempt->level = request.recognitionLevel == RecognitionLevel::accurate ? "accurate" : "fast";
    attempt->autoLanguage = request.automaticallyDetectsLanguage;
    attempt->languageCorrection = request.usesLanguageCorrection;
    attempt->customWordCount = static_cast<int>(request.customWords.size());
}

// The language filter compares strings while the newer request holds Language values; this and
// languageValues convert between the two, keeping the order.
std::vector<std::string> minimalIdentifiers(const std::vector<Language>& languages) {
    std::vector<std::string> identifiers;
    for (const auto& language : languages) identifiers.push_back(language.minimalIdentifier());
    return identifiers;
}

std::vector<Language> languageValues(const std::vector<std::string>& identifiers) {
    std::vector<Language> languages;
    for (const auto& identifier : identifiers) languages.emplace_back(identifier);
    return languages;
}

// Only these settings carry over to the older request; its languages are the model's.
VNRecognizeTextRequest revision2Request(const RecognizeTextRequest& request, Model model,
                                        VNRecognizeTextRequest::CompletionHandler completionHandler) {
    VNRecognizeTextRequest built(request.recognizer(), std::move(completionHandler));
    built.revision = platform::vision::VNRecognizeTextRequestRevision2;
    // The model alone sets the level: revision2Accurate runs at the accurate level even when the
    // caller's request is set to fast.
    built.recognitionLevel = model == Model::revision2Fast ? RecognitionLevel::fast : RecognitionLevel::accurate;
    built.automaticallyDetectsLanguage = request.automaticallyDetectsLanguage;
    built.usesLanguageCorrection = request.usesLanguageCorrection;
    built.customWords = request.customWords;
    built.minimumTextHeight = request.minimumTextHeightFraction;
    built.regionOfInterest = request.regionOfInterest;
    return built;
}

// Builds the older request and hands it over to runLegacyRequest, which does the language choice,
// the backend and the performing. No stop token is taken, since runLegacyRequest has no parameter
// for one.
AttemptLines runRevision2(Model model, Backend backend, const RecognizeTextRequest& request, RecognitionTrace& trace,
                          const std::vector<std::string>& requestedLanguages, const std::string& preferredLanguage,
                          std::span<const std::uint8_t> imageData) {
    // Shared by the completion handler, which writes the error, and runLegacyRequest, which reads
    // it through a reference. This local pointer keeps the object alive until that call returns.
    auto completion = std::make_shared<CompletionError>();
    auto built = revision2Request(request, model, completionStoringIn(completion));
    return runLegacyRequest(model, backend, built, *completion, requestedLanguages, preferredLanguage, trace,
                            imageData);
}

// The steps build on each other: the level is fixed before the details are recorded and the
// supported languages are queried, and both the languages and the backend are set before
// performing. Either of the last two can end the attempt with nothing, in which case the
// recognizer is not run.
AttemptLines runModern(Model model, Backend backend, const RecognizeTextRequest& request, RecognitionTrace& trace,
                       const std::vector<std::string>& requestedLanguages, const std::string& preferredLanguage,
                       std::span<const std::uint8_t> imageData, std::stop_token stopToken) {
    // The level, languages and backend are changed on this copy alone, so the caller's request
    // still has its own settings for the next attempt.
    auto copy = copyModernRequest(request);
    // Must come before the supported languages are queried, because filterLanguages expects the
    // list of the model at its final level.
    if (model == Model::fast) copy.recognitionLevel = RecognitionLevel::fast;
    recordRequestDetails(copy, trace);
    const auto supported = minimalIdentifiers(copy.supportedRecognitionLanguages());
    // Of the models that reach this point only `fast` counts as a fallback, so `primary` keeps the
    // caller's languages even where the model does not list them.
    const auto languages =
        filterLanguages(requestedLanguages, supported, preferredLanguage, model != Model::primary, trace);
    // filterLanguages has already written the skip into the trace.
    if (!languages) return std::nullopt;
    copy.recognitionLanguages = languageValues(*languages);
    if (!applyBackend(copy, backend, &trace)) return std::nullopt;
    // Marked only after all the setup, so an error thrown by the language query or the backend
    // step falls before the start of recognition.
    trace.markRecognition();
    // An image without text gives an empty list here, which differs from the nothing returned by
    // the skips above.
    return extractLines(copy.perform(imageData, std::move(stopToken)));
}

}  // namespace

AttemptLines runAttempt(Model model, Backend backend, const RecognizeTextRequest& request, RecognitionTrace& trace,
                        const std::vector<std::string>& requestedLanguages, const std::string& preferredLanguage,
                        std::span<const std::uint8_t> imageData, std::stop_token stopToken) {
    if (isRevision2(model)) {
        return runRevision2(model, backend, request, trace, requestedLanguages, preferredLanguage, imageData);
    }
    return runModern(model, backend, request, trace, requestedLanguages, preferredLanguage, imageData,
                     std::move(stopToken));
}

}  // namespace corvane::TextRecognitionRecovery
