/*
 * Decides which languages can be offered and which one answers a request. A fixed table pairs
 * models with identifiers, and the installed ones are picked from it by looking for their files
 * anew on each call. Requests are matched on a key of language and script, so the region counts
 * only where it helps to settle the script.
 */
#include "platform/vision/tesseract/detail/TesseractLanguages.h"

#include "platform/vision/Language.h"

#include <algorithm>
#include <cctype>
#include <system_error>

namespace platform::vision {
namespace {

// Language code and script, lower-cased, with the likely script of a bare language.
std::string matchKey(std::string_view identifier) {
    const Language full(Language(identifier).maximalIdentifier());
    // "en-GB" and "en-US" both give "en-latn". An identifier without a language code stands in for
    // the code itself.
    std::string key = full.languageCode().value_or(std::string(identifier)) + "-" + full.script().value_or("");
    std::transform(key.begin(), key.end(), key.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return key;
}

bool isInstalled(const std::filesystem::path& folder, const std::string& traineddata) {
    std::error_code error;
    // With the error code passed, a missing folder or failed lookup gives false instead of
    // throwing.
    return std::filesystem::is_regular_file(folder / (traineddata + ".traineddata"), error);
}

}  // namespace

const std::vector<TesseractLanguage>& tesseractLanguageTable() {
    static const std::vector<TesseractLanguage> table{
        {"eng", "en-US"}, {"fra", "fr-FR"}, {"deu", "de-DE"}, {"spa", "es-ES"},       {"ita", "it-IT"},
        {"por", "pt-BR"}, {"rus", "ru-RU"}, {"ukr", "uk-UA"}, {"chi_sim", "zh-Hans"}, {"chi_tra", "zh-Hant"},
        {"jpn", "ja-JP"}, {"kor", "ko-KR"}, {"tha", "th-TH"}, {"vie", "vi-VT"},       {"ara", "ar-SA"},
    };
    return table;
}

std::vector<TesseractLanguage> installedLanguages(const std::filesystem::path& folder) {
    std::vector<TesseractLanguage> installed;
    for (const auto& language : tesseractLanguageTable()) {
        if (isInstalled(folder, language.traineddata)) installed.push_back(language);
    }
    return installed;
}

// The result is the candidate, not the request: "en-GB" returns the entry holding "en-US". Among
// candidates with equal keys the earliest wins, so their order matters.
std::optional<TesseractLanguage> matchingLanguage(std::string_view identifier,
                                                  const std::vector<TesseractLanguage>& candidates) {
    if (identifier.empty()) return std::nullopt;
    const std::string key = matchKey(identifier);
    for (const auto& candidate : candidates) {
        if (matchKey(candidate.identifier) == key) return candidate;
    }
    return std::nullopt;
}

bool readsEastAsianScript(const TesseractLanguage& language) { return readsEastAsianScript(language.traineddata); }

// Compares whole model names, so a variant such as "jpn_vert" gives false.
bool readsEastAsianScript(std::string_view traineddata) {
    return traineddata == "chi_sim" || traineddata == "chi_tra" || traineddata == "jpn" || traineddata == "kor";
}

}  // namespace platform::vision
