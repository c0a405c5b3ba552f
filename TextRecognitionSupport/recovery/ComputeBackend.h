#pragma once

#include "TextRecognitionSupport/recovery/Backend.h"
#include "platform/vision/RecognizeTextRequest.h"
#include "platform/vision/VNRecognizeTextRequest.h"

namespace corvane {
class RecognitionTrace;
}

namespace corvane::TextRecognitionRecovery {

// Sets an attempt's own request copy up for a compute backend. True when the copy is
// ready; false when the backend cannot run on it and the attempt is to be skipped (the
// reason is in the trace's last attempt, except for `gpu` on the version-12 and 13
// interfaces, which have no GPU switch to explain). `automatic` leaves the copy alone.
//
// Older request: from the version-14 interfaces on, each stage is pinned as the device
// plan says, and a failure to read the supported devices is thrown; before, `cpu` turns
// the CPU-only switch on and `gpu` cannot run.
bool applyBackend(platform::vision::VNRecognizeTextRequest& copy, Backend backend, RecognitionTrace* trace);

// Newer request: each stage is pinned as the device plan says.
bool applyBackend(platform::vision::RecognizeTextRequest& copy, Backend backend, RecognitionTrace* trace);

}  // namespace corvane::TextRecognitionRecovery
