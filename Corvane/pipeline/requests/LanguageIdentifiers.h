#pragma once

#include "platform/vision/Language.h"

#include <map>
#include <string>
#include <vector>

namespace corvane::pipeline {

// Languages of one list grouped by their code, each group in list order.
using LanguagesByCode = std::map<std::string, std::vector<platform::vision::Language>>;

// The identifier strings of `languages`, in the same order.
std::vector<std::string> languageIdentifiers(const std::vector<platform::vision::Language>& languages);

// The code of a language is its language code, or its minimal identifier when it has none.
LanguagesByCode languagesByCode(const std::vector<platform::vision::Language>& languages);

// code-script when the list holds two or more languages with the language's code and it
// has a script ("zh-Hans" beside "zh-Hant"); else code-region ("en-US"); else the minimal
// identifier.
std::string languageIdentifier(const platform::vision::Language& language, const LanguagesByCode& byCode);

}  // namespace corvane::pipeline
