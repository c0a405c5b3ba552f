/*
 * Runs one attempt with the older request type, from a copy of the caller's request to extracted
 * lines. runAttempt makes and adjusts the copy, runLegacyRequest records its details and passes it
 * through the revision, language and backend checks, and performLegacyRequest does the reading. An
 * empty optional means a check skipped the attempt, while an empty list means it ran and yielded
 * no lines. Errors reach the caller as exceptions, and the completion handler and the runner share
 * one CompletionError to collect them.
 */
#include "TextRecognitionSupport/recovery/LegacyRequestAttempt.h"

#include "TextRecognitionSupport/recovery/ComputeBackend.h"
#include "TextRecognitionSupport/recovery/LastAttempt.h"
#include "TextRecognitionSupport/recovery/LineExtraction.h"
#include "TextRecognitionSupport/recovery/ModelLanguages.h"
#include "TextRecognitionSupport/recovery/RecognitionTrace.h"
#include "TextRecognitionSupport/recovery/RequestCopy.h"
#include "platform/foundation/CancellationError.h"
#include "platform/foundation/CapabilityProfile.h"
#include "platform/vision/VNImageRequestHandler.h"

#include <algorithm>
#include <utility>

namespace corvane::TextRecognitionRecovery {
namespace {

using platform::ErrorPtr;
using platform::vision::RecognitionLevel;
using platform::vision::VNRecognizeTextRequest;

// Only what is assigned here departs from the copied request: for a revision 3 accurate request,
// fast keeps revision 3, while revision2Fast changes both revision and level.
void setUpForModel(VNRecognizeTextRequest& copy, Model model) {
    switch (model) {
        case Model::primary: return;
        case Model::fast: copy.recognitionLevel = RecognitionLevel::fast; return;
        case Model::revision2Accurate:
            copy.revision = platform::vision::VNRecognizeTextRequestRevision2;
            copy.recognitionLevel = RecognitionLevel::accurate;
            return;
        case Model::revision2Fast:
            copy.revision = platform::vision::VNRecognizeTextRequestRevision2;
            copy.recognitionLevel = RecognitionLevel::fast;
            return;
    }
}

void recordRequestDetails(const VNRecognizeTextRequest& request, RecognitionTrace& trace) {
    auto* attempt = lastAttempt(trace);
    if (attempt == nullptr) return;
    attempt->api = "legacy";
    attempt->revision = std::to_string(request.revision);
    attempt->level = request.recognitionLevel == RecognitionLevel::accurate ? "accurate" : "fast";
    // The version-12 request has no automatic language detection at all.
    attempt->autoLanguage =
        platform::CapabilityProfile::current().isAtLeast(13) && request.automaticallyDetectsLanguage;
    attempt->languageCorrection = request.usesLanguageCorrection;
    attempt->customWordCount = static_cast<int>(request.customWords.size());
}

bool runsRevision(const VNRecognizeTextRequest& request) {
    const auto revisions = request.supportedRevisions();
    return std::find(revisions.begin(), revisions.end(), request.revision) != revisions.end();
}

void recordRevisionSkip(RecognitionTrace& trace) {
    auto* attempt = lastAttempt(trace);
    if (attempt == nullptr) return;
    attempt->skipReason = "Revision is not supported on this system";
    // The revision does not depend on the backend, so the mark is for the model as a whole.
    attempt->skipsModel = true;
}

}  // namespace

VNRecognizeTextRequest::CompletionHandler completionStoringIn(std::shared_ptr<CompletionError> completion) {
    // Owns a share of the store, so the handler stays valid for as long as the request keeps it.
    return [completion = std::move(completion)](VNRecognizeTextRequest&, const ErrorPtr& error) {
        completion->store(error);
    };
}

AttemptLines runLegacyRequest(Model model, Backend backend, VNRecognizeTextRequest& request,
                              const CompletionError& completion, const std::vector<std::string>& requested,
                              const std::string& preferredLanguage, RecognitionTrace& trace,
                              std::span<const std::uint8_t> imageData) {
    // Recorded before the checks, so that a skipped attempt also shows its revision and level.
    recordRequestDetails(request, trace);
    if (!runsRevision(request)) {
        recordRevisionSkip(trace);
        return std::nullopt;
    }
    // Asked only after setUpForModel has run, because the supported languages depend on the
    // request's revision and level.
    const auto supported = request.supportedRecognitionLanguages();
    auto languages = filterLanguages(requested, supported, preferredLanguage, model != Model::primary, trace);
    if (!languages) return std::nullopt;
    request.recognitionLanguages = std::move(*languages);
    if (!applyBackend(request, backend, &trace)) return std::nullopt;
    trace.markRecognition();
    return performLegacyRequest(request, completion, imageData);
}

std::vector<Line> performLegacyRequest(VNRecognizeTextRequest& request, const CompletionError& completion,
                                       std::span<const std::uint8_t> imageData) {
    const platform::vision::VNImageRequestHandler handler(imageData);
    try {
        handler.perform(request);
    } catch (...) {
        const ErrorPtr performError = platform::currentError();
        // The completion handler's error wins over the exception from perform, which is raised
        // only when the handler stored none.
        const ErrorPtr reported = completion.error();
        (reported ? reported : performError)->raise();
    }
    // If perform returns normally but the completion handler was given an error, that error is
    // raised and the results are not read.
    if (const ErrorPtr reported = completion.error()) reported->raise();
    return extractLines(request.results().value_or(std::vector<platform::vision::VNRecognizedTextObservation>{}));
}

AttemptLines runAttempt(Model model, Backend backend, const VNRecognizeTextRequest& request, RecognitionTrace& trace,
                        const std::string& preferredLanguage, std::span<const std::uint8_t> imageData,
                        std::stop_token stopToken) {
    // The only look at the stop token in this function, taken before any work is done.
    platform::checkCancellation(stopToken);
    auto completion = std::make_shared<CompletionError>();
    auto copy = copyLegacyRequest(request, completionStoringIn(completion));
    setUpForModel(copy, model);
    // The requested languages are read from the caller's request, which stays const; only the
    // copy's list is overwritten.
    return runLegacyRequest(model, backend, copy, *completion, request.recognitionLanguages, preferredLanguage, trace,
                            imageData);
}

}  // namespace corvane::TextRecognitionRecovery
