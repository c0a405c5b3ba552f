#pragma once

#include "TextRecognitionSupport/recovery/Backend.h"
#include "TextRecognitionSupport/recovery/Line.h"
#include "TextRecognitionSupport/recovery/Model.h"
#include "platform/vision/RecognizeTextRequest.h"
#include "platform/vision/VNRecognizeTextRequest.h"

#include <cstdint>
#include <functional>
#include <optional>
#include <span>
#include <stop_token>
#include <string>
#include <vector>

namespace corvane {
class RecognitionTrace;
}

namespace corvane::TextRecognitionRecovery {

// What one attempt gives back: the lines it found (an empty list when it ran and found no
// text), or nothing when it skipped itself, having written why into the trace's last
// attempt (and set `skipsModel` when no backend of its model can run). An attempt that
// fails throws.
using AttemptLines = std::optional<std::vector<Line>>;

// One attempt of a run, given its model and backend, after the run has begun the attempt
// in the trace. It works on its own copy of the request, writes the request's details into
// the trace's last attempt and marks the start of recognition itself.
using LegacyAttempt = std::function<AttemptLines(Model model, Backend backend,
                                                 const platform::vision::VNRecognizeTextRequest& request,
                                                 RecognitionTrace& trace, const std::string& preferredLanguage,
                                                 std::span<const std::uint8_t> imageData, std::stop_token stopToken)>;

// The same for the newer request; `requestedLanguages` are the request's languages as
// minimal identifiers, worked out once per run.
using ModernAttempt = std::function<AttemptLines(
    Model model, Backend backend, const platform::vision::RecognizeTextRequest& request, RecognitionTrace& trace,
    const std::vector<std::string>& requestedLanguages, const std::string& preferredLanguage,
    std::span<const std::uint8_t> imageData, std::stop_token stopToken)>;

// The attempts of the program, one per request kind; they live with the attempts
// themselves.
AttemptLines runAttempt(Model model, Backend backend, const platform::vision::VNRecognizeTextRequest& request,
                        RecognitionTrace& trace, const std::string& preferredLanguage,
                        std::span<const std::uint8_t> imageData, std::stop_token stopToken);
AttemptLines runAttempt(Model model, Backend backend, const platform::vision::RecognizeTextRequest& request,
                        RecognitionTrace& trace, const std::vector<std::string>& requestedLanguages,
                        const std::string& preferredLanguage, std::span<const std::uint8_t> imageData,
                        std::stop_token stopToken);

}  // namespace corvane::TextRecognitionRecovery
