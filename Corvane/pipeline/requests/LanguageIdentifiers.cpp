/*
 * Turns a list of languages into identifier strings in two passes: the first groups the whole list
 * by code, the second names each language by looking up its group. The grouping has to come from
 * the complete list, because a language's identifier depends on how many others share its code.
 */
#include "Corvane/pipeline/requests/LanguageIdentifiers.h"

namespace corvane::pipeline {
namespace {

std::string codeOf(const platform::vision::Language& language) {
    return language.languageCode().value_or(language.minimalIdentifier());
}

}  // namespace

LanguagesByCode languagesByCode(const std::vector<platform::vision::Language>& languages) {
    LanguagesByCode byCode;
    for (const auto& language : languages) byCode[codeOf(language)].push_back(language);
    return byCode;
}

std::string languageIdentifier(const platform::vision::Language& language, const LanguagesByCode& byCode) {
    const std::string code = codeOf(language);
    const auto group = byCode.find(code);
    const bool codeRepeats = group != byCode.end() && group->second.size() >= 2;
    if (const auto script = language.script(); codeRepeats && script) return code + "-" + *script;
    // Also reached when the code repeats but the language has no script, so two such entries can
    // still differ by region.
    if (const auto region = language.region()) return code + "-" + *region;
    return language.minimalIdentifier();
}

std::vector<std::string> languageIdentifiers(const std::vector<platform::vision::Language>& languages) {
    const auto byCode = languagesByCode(languages);
    std::vector<std::string> identifiers;
    identifiers.reserve(languages.size());
    for (const auto& language : languages) identifiers.push_back(languageIdentifier(language, byCode));
    return identifiers;
}

}  // namespace corvane::pipeline
