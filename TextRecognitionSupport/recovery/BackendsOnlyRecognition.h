#pragma once

#include "platform/foundation/Error.h"
#include "platform/vision/RecognizeTextRequest.h"
#include "platform/vision/RecognizedTextObservation.h"
#include "platform/vision/VNRecognizeTextRequest.h"

#include <cstdint>
#include <span>
#include <stop_token>
#include <vector>

namespace corvane::TextRecognitionRecovery {

// A simpler recognition with recovery: the caller's request, unchanged, on each compute
// backend in turn (`automatic`, `gpu`, `cpu`; after an earlier error only the forced ones),
// with no fallback models. The first attempt that runs gives the result, even an empty
// one. Each failure, recovery and unavailable backend is logged.
//
// `earlierError` is the failure of a reading that ran before (VisionKit), or null; one that
// no other attempt can cure ends the run before anything is tried. Gives up with the last
// recoverable error, or RecoveryError when no backend could run and none is known: a
// cancellation is thrown as it is, anything else as a RecognitionFailure with the run's
// record.

// The older request; blocks while the recognizer works and cannot be stopped early.
std::vector<platform::vision::VNRecognizedTextObservation> recognizeBackendsOnly(
    std::span<const std::uint8_t> imageData, const platform::vision::VNRecognizeTextRequest& request,
    const platform::ErrorPtr& earlierError);

// The newer request; blocks too, but stopping `stopToken` ends the run before the next
// attempt, or fails the attempt that was running.
std::vector<platform::vision::RecognizedTextObservation> recognizeBackendsOnly(
    std::span<const std::uint8_t> imageData, const platform::vision::RecognizeTextRequest& request,
    const platform::ErrorPtr& earlierError, std::stop_token stopToken = {});

}  // namespace corvane::TextRecognitionRecovery
