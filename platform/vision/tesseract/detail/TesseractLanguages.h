#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace platform::vision {

// A Tesseract model ("chi_sim") and the language identifier the requests know it by
// ("zh-Hans").
struct TesseractLanguage {
    std::string traineddata;
    std::string identifier;

    bool operator==(const TesseractLanguage&) const = default;
};

// Every language the back end can offer, in the order it offers them.
const std::vector<TesseractLanguage>& tesseractLanguageTable();

// The table's languages whose model is in `folder`, in the table's order. Models the
// table does not name (the orientation and equation models, vertical-text variants) are
// never offered. A missing folder offers nothing.
std::vector<TesseractLanguage> installedLanguages(const std::filesystem::path& folder);

// The first of `candidates` that names the same language as `identifier`: same language
// code and same script, the likely script filled in where the identifier has none. So
// "en-GB" and "en" find "en-US", "zh-TW" finds "zh-Hant", "zh" finds "zh-Hans".
std::optional<TesseractLanguage> matchingLanguage(std::string_view identifier,
                                                  const std::vector<TesseractLanguage>& candidates);

// The Chinese, Japanese and Korean models: they read Latin letters poorly, so a reading
// in one of them takes the English model along.
bool readsEastAsianScript(const TesseractLanguage& language);
bool readsEastAsianScript(std::string_view traineddata);

}  // namespace platform::vision
