#pragma once

#include "TextRecognitionSupport/recovery/Backend.h"
#include "TextRecognitionSupport/recovery/Line.h"
#include "TextRecognitionSupport/recovery/Model.h"
#include "TextRecognitionSupport/recovery/RecognitionAttempt.h"
#include "TextRecognitionSupport/recovery/Result.h"
#include "platform/foundation/Error.h"
#include "platform/vision/RecognizeTextRequest.h"
#include "platform/vision/VNRecognizeTextRequest.h"

#include <cstdint>
#include <functional>
#include <span>
#include <stop_token>
#include <string>
#include <vector>

namespace corvane {
class RecognitionTrace;
}

namespace corvane::TextRecognitionRecovery {

// Recognizes the text of one image (encoded image data) and keeps going when the
// recognizer fails in a way another model or compute backend may avoid. Models in order:
// the caller's request, the same at the fast level, then two revision-2 models; each first
// without compute controls, then on the GPU, then on the CPU. The first attempt that finds
// lines ends the run; one that runs and finds nothing moves on to the next model; a
// failure no other attempt can cure ends the run at once.
//
// `request` is only read: every attempt works on its own copy. `preferredLanguage` is the
// user's chosen language; `context` is written into the run's record; `priorError` is the
// failure of a reading tried first (through VisionKit), or null.
//
// Blocks while the recognizer works: call it on a worker thread, never the main one.
// Stopping `stopToken` ends the run at the next check (before and after each attempt).
// Throws the cancellation itself, or a RecognitionFailure with the run's record. Callers
// hold the recognition execution gate around the call.
Result recognizeWith(const LegacyAttempt& attempt, std::span<const std::uint8_t> imageData,
                     const platform::vision::VNRecognizeTextRequest& request, const std::string& preferredLanguage,
                     const std::string& context, const platform::ErrorPtr& priorError, std::stop_token stopToken);
Result recognizeWith(const ModernAttempt& attempt, std::span<const std::uint8_t> imageData,
                     const platform::vision::RecognizeTextRequest& request, const std::string& preferredLanguage,
                     const std::string& context, const platform::ErrorPtr& priorError, std::stop_token stopToken);

// The same with the program's own attempts. Inline, so that code which runs the loop with
// attempts of its own (the tests) links without them.
inline Result recognize(std::span<const std::uint8_t> imageData,
                        const platform::vision::VNRecognizeTextRequest& request, const std::string& preferredLanguage,
                        const std::string& context, const platform::ErrorPtr& priorError,
                        std::stop_token stopToken = {}) {
    const LegacyAttempt attempt = [](Model model, Backend backend,
                                     const platform::vision::VNRecognizeTextRequest& caller, RecognitionTrace& trace,
                                     const std::string& language, std::span<const std::uint8_t> data,
                                     std::stop_token token) {
        return runAttempt(model, backend, caller, trace, language, data, std::move(token));
    };
    return recognizeWith(attempt, imageData, request, preferredLanguage, context, priorError, std::move(stopToken));
}

inline Result recognize(std::span<const std::uint8_t> imageData, const platform::vision::RecognizeTextRequest& request,
                        const std::string& preferredLanguage, const std::string& context,
                        const platform::ErrorPtr& priorError, std::stop_token stopToken = {}) {
    const ModernAttempt attempt = [](Model model, Backend backend, const platform::vision::RecognizeTextRequest& caller,
                                     RecognitionTrace& trace, const std::vector<std::string>& requested,
                                     const std::string& language, std::span<const std::uint8_t> data,
                                     std::stop_token token) {
        return runAttempt(model, backend, caller, trace, requested, language, data, std::move(token));
    };
    return recognizeWith(attempt, imageData, request, preferredLanguage, context, priorError, std::move(stopToken));
}

// The models an older request runs: `primary`; `fast` when it asks for the accurate level;
// the revision-2 models when its revision is 3 or higher.
std::vector<Model> modelList(bool isAccurate, int revision);

// The attempt loop over `models`, each with its backends (`automatic` left out for
// `primary` after a prior error; `gpu` only when offered). Returns the lines of the first
// attempt that found some, or none when some model ran and found nothing; otherwise gives
// up with the last recoverable error (the prior one included), or VNErrorDomain code 3
// when every attempt was skipped.
std::vector<Line> runAttempts(const std::vector<Model>& models, bool offersGPU, const platform::ErrorPtr& priorError,
                              RecognitionTrace& trace, const std::function<AttemptLines(Model, Backend)>& attempt,
                              const std::stop_token& stopToken);

// The run's result: its lines and record, with outcome "no text", "succeeded" (one attempt)
// or "recovered" (more attempts; also logged with the whole report).
Result makeResult(std::vector<Line> lines, const RecognitionTrace& trace);

}  // namespace corvane::TextRecognitionRecovery
