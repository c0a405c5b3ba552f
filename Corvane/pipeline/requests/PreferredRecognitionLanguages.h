#pragma once

#include "platform/vision/Language.h"
#include "platform/vision/RecognizeTextRequest.h"
#include "platform/vision/VNRecognizeTextRequest.h"

#include <string>
#include <vector>

namespace corvane::pipeline {

// The revision the older request runs at: 3 from system 13 on, 2 on 12, or the
// recognizer's default revision when it does not run the wanted one.
int legacyTextRequestRevision(const platform::vision::VNRecognizeTextRequest& request);

// The request's supported languages with "RecognitionLanguage" moved to the front when it
// is among them; in the recognizer's order otherwise, and empty when the request cannot
// list them.
std::vector<std::string> legacyRecognitionLanguages(const platform::vision::VNRecognizeTextRequest& request);
std::vector<platform::vision::Language> recognitionLanguages(const platform::vision::RecognizeTextRequest& request);

// The identifiers of the languages a fresh request of the current request kind supports
// (the newer kind from system 15 on), in the recognizer's order; and the same list with
// the preferred language first.
std::vector<std::string> supportedRecognitionLanguageIdentifiers();
std::vector<std::string> preferredRecognitionLanguageIdentifiers();

}  // namespace corvane::pipeline
