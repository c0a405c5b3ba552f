#pragma once

#include "TextRecognitionSupport/recovery/Backend.h"
#include "TextRecognitionSupport/recovery/CompletionError.h"
#include "TextRecognitionSupport/recovery/Line.h"
#include "TextRecognitionSupport/recovery/Model.h"
#include "TextRecognitionSupport/recovery/RecognitionAttempt.h"
#include "platform/vision/VNRecognizeTextRequest.h"

#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <vector>

namespace corvane {
class RecognitionTrace;
}

namespace corvane::TextRecognitionRecovery {

// The attempts that run an older request object: every attempt of the older entry (the
// `runAttempt` of RecognitionAttempt.h) and the revision-2 attempts of the newer one.

// A completion handler that stores the error each perform ends with in `completion`.
platform::vision::VNRecognizeTextRequest::CompletionHandler completionStoringIn(
    std::shared_ptr<CompletionError> completion);

// Runs an attempt's own older request, already set to its model's revision and level and
// made with completionStoringIn(`completion`): records the request's details, skips a
// revision the recognizer does not run (and with it the whole model), chooses the
// languages from `requested` (ModelLanguages.h), applies the backend and performs it.
// Returns the lines, or nothing when the attempt skipped itself; throws the error of the
// language or device query or of performing.
AttemptLines runLegacyRequest(Model model, Backend backend, platform::vision::VNRecognizeTextRequest& request,
                              const CompletionError& completion, const std::vector<std::string>& requested,
                              const std::string& preferredLanguage, RecognitionTrace& trace,
                              std::span<const std::uint8_t> imageData);

// Performs `request` alone on the image, blocking until the recognizer is done. A failure
// throws the error the completion handler stored when there is one (it tells more about
// the request), else the one performing reported; a stored error fails a perform that
// reported success too. Otherwise the lines of the results.
std::vector<Line> performLegacyRequest(platform::vision::VNRecognizeTextRequest& request,
                                       const CompletionError& completion, std::span<const std::uint8_t> imageData);

}  // namespace corvane::TextRecognitionRecovery
