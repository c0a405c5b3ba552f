#pragma once

#include "platform/vision/RecognizeTextRequest.h"
#include "platform/vision/VNRecognizeTextRequest.h"

namespace corvane::pipeline {

// Text requests configured from the user's settings, read afresh on every call: the older
// request's revision, automatic language detection, custom words with language correction
// and the supported languages with the preferred one first. Everything else (recognition
// level, compute devices) stays at the request's defaults for the recognition engine to
// choose.
platform::vision::VNRecognizeTextRequest makeLegacyTextRequest(
    platform::vision::VNRecognizeTextRequest::CompletionHandler completionHandler = {});

// The newer request, used from system 15 on.
platform::vision::RecognizeTextRequest makeTextRequest();

}  // namespace corvane::pipeline
