#pragma once

#include <string>
#include <vector>

namespace corvane::pipeline {

// The default of "RecognitionLanguage": the recognition language that suits the user's
// first preferred language, "en-US" when the system has nothing closer.
std::string defaultRecognitionLanguage();

// The same for a given list of preferred languages, most preferred first. Only the base
// language and whether the qualifiers mark traditional Chinese script (Hant, TW, HK, MO)
// count; which bases have a language depends on the capability profile.
std::string defaultRecognitionLanguage(const std::vector<std::string>& preferredLanguages);

}  // namespace corvane::pipeline
