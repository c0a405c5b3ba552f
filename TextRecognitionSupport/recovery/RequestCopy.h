#pragma once

#include "platform/vision/RecognizeTextRequest.h"
#include "platform/vision/VNRecognizeTextRequest.h"

namespace corvane::TextRecognitionRecovery {

// Fresh requests for one attempt. Only the recognition settings are carried over, so the
// compute settings of one attempt never reach the next one or the caller's request.

// A new older request with `completionHandler`, the same recognizer and the recognition
// settings of `request`; the CPU-only switch off, no compute devices, no results.
// Automatic language detection is carried over only from the version-13 interfaces on.
platform::vision::VNRecognizeTextRequest copyLegacyRequest(
    const platform::vision::VNRecognizeTextRequest& request,
    platform::vision::VNRecognizeTextRequest::CompletionHandler completionHandler = {});

// A new newer request with the same revision, recognizer and recognition settings; no
// compute devices.
platform::vision::RecognizeTextRequest copyModernRequest(const platform::vision::RecognizeTextRequest& request);

}  // namespace corvane::TextRecognitionRecovery
