/*
 * Reduces a language identifier to the text it is compared by. The platform version decides how
 * the script is found, filled in by the parser or taken as written, and both ways end in key,
 * which lower-cases and joins the parts. Keys from the two ways can differ for one identifier, so
 * compare only keys made under the same version.
 */
#include "TextRecognitionSupport/recovery/LanguageKey.h"

#include "platform/foundation/CapabilityProfile.h"
#include "platform/vision/Language.h"

#include <algorithm>
#include <optional>

namespace corvane::TextRecognitionRecovery {
namespace {

using platform::vision::Language;

// Changes only A to Z, so the result does not depend on the process locale.
std::string lowercased(std::string text) {
    std::transform(text.begin(), text.end(), text.begin(),
                   [](char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; });
    return text;
}

std::string key(const std::optional<std::string>& languageCode, std::string_view identifier,
                const std::string& script) {
    return lowercased(languageCode.value_or(std::string(identifier))) + "-" + lowercased(script);
}

std::string keyWithLikelyScript(std::string_view identifier) {
    const Language language(identifier);
    const auto script = Language(language.maximalIdentifier()).script();
    return key(language.languageCode(), identifier, script.value_or(""));
}

// Chinese written without a script is read the way the version-12 locale reads it.
std::string chineseScript(const std::optional<std::string>& region) {
    return region == "TW" || region == "HK" || region == "MO" ? "Hant" : "Hans";
}

std::string keyWithWrittenScript(std::string_view identifier) {
    const Language locale(identifier);
    const auto languageCode = locale.languageCode();
    std::string script = locale.script().value_or("");
    // A written script wins over the region: "zh-Hans-TW" gives "zh-hans", while "zh-TW" gives
    // "zh-hant".
    if (languageCode == "zh" && script.empty()) script = chineseScript(locale.region());
    return key(languageCode, identifier, script);
}

}  // namespace

std::string languageKey(std::string_view identifier) {
    if (platform::CapabilityProfile::current().isAtLeast(13)) return keyWithLikelyScript(identifier);
    return keyWithWrittenScript(identifier);
}

}  // namespace corvane::TextRecognitionRecovery
