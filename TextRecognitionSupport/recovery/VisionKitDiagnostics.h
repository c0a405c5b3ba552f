#pragma once

#include "TextRecognitionSupport/recovery/FallbackOutcome.h"
#include "TextRecognitionSupport/recovery/RecognitionDiagnostics.h"
#include "platform/foundation/Clock.h"

#include <cstdint>
#include <span>
#include <string>

namespace corvane::TextRecognitionRecovery {

// VisionKit has no models or compute devices of its own; these put one of its readings
// into the same diagnostics form as a Vision run, so that the report, the support code
// and the logs cover it too. Neither takes the execution gate or touches the model cache.

// The record of a reading done by VisionKit alone: route "I" and one automatic attempt
// that found text ("succeeded") or not ("no text").
RecognitionDiagnostics visionKitDiagnostics(std::span<const std::uint8_t> imageData, const std::string& api,
                                            bool hasText, std::int64_t elapsedMilliseconds,
                                            const std::string& configuration,
                                            const platform::Clock& clock = platform::systemClock());

// Adds the VisionKit reading that followed a failed Vision reading to that reading's
// record (route "+VK", one more attempt). Returns the "recovered" record when text was
// found. Otherwise throws a RecognitionFailure of the Vision error, so the failure alert
// shows the Vision failure's code while the report lists the VisionKit attempt too. A
// cancelled VisionKit reading is thrown on as the cancellation itself.
RecognitionDiagnostics recordFallbackAttempt(const platform::Error& visionError, const std::string& api,
                                             std::int64_t elapsedMilliseconds, const FallbackOutcome& outcome);

}  // namespace corvane::TextRecognitionRecovery
