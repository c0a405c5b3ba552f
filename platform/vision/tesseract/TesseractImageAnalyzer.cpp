/*
 * Reads an image's text with a fixed choice of models and returns it as one string. The
 * constructor settles which installed languages count; analyze picks models from those for the
 * caller's locales, reads through the pool and joins the lines.
 */
#include "platform/vision/tesseract/TesseractImageAnalyzer.h"

#include "platform/vision/VNError.h"
#include "platform/vision/tesseract/TesseractRecognizer.h"
#include "platform/vision/tesseract/detail/EastAsianScripts.h"
#include "platform/vision/tesseract/detail/EnginePool.h"
#include "platform/vision/tesseract/detail/TessdataFolder.h"
#include "platform/vision/tesseract/detail/TesseractReading.h"

#include <algorithm>
#include <utility>

namespace platform::vision {
namespace {

const std::vector<std::string>& analyzerModels() {
    static const std::vector<std::string> models{"eng", "chi_sim", "chi_tra", "jpn", "kor"};
    return models;
}

// Keeps the order of installedLanguages, on which the fallback in modelsForLocales depends.
std::vector<TesseractLanguage> analyzerLanguages(const std::filesystem::path& tessdata) {
    auto languages = installedLanguages(tessdata);
    std::erase_if(languages, [](const TesseractLanguage& language) {
        return std::find(analyzerModels().begin(), analyzerModels().end(), language.traineddata) ==
               analyzerModels().end();
    });
    return languages;
}

// Takes each line's first candidate and skips lines that have none. The break goes in before a
// line, and only once there is text, so the result has no leading newline.
std::string transcript(const std::vector<RecognizedTextObservation>& lines) {
    std::string text;
    for (const auto& line : lines) {
        if (line.candidates.empty()) continue;
        if (!text.empty()) text += '\n';
        text += line.candidates.front().string;
    }
    return text;
}

}  // namespace

TesseractImageAnalyzer::TesseractImageAnalyzer(std::shared_ptr<EnginePool> pool, std::filesystem::path tessdata) {
    if (tessdata.empty()) tessdata = tessdataFolder();
    // A pool passed in keeps its own loader, while the languages below come from tessdata, so both
    // have to mean the same models.
    pool_ = pool ? std::move(pool) : makeEnginePool(tessdata);
    languages_ = analyzerLanguages(tessdata);
}

std::vector<std::string> TesseractImageAnalyzer::supportedTextRecognitionLanguages() const {
    std::vector<std::string> identifiers;
    for (const auto& language : languages_) identifiers.push_back(language.identifier);
    return identifiers;
}

std::vector<std::string> TesseractImageAnalyzer::modelsForLocales(const std::vector<std::string>& locales) const {
    if (!locales.empty()) {
        auto models = modelsForLanguages(locales, languages_);
        if (!models.empty()) return models;
    }
    // Reached with no locales or with none that match. The first East Asian identifier goes back
    // through modelsForLanguages, which adds English to it; with no such model the empty list
    // gives English or, failing that, the first installed language.
    std::vector<std::string> eastAsian;
    for (const auto& language : languages_) {
        if (readsEastAsianScript(language)) eastAsian.push_back(language.identifier);
    }
    return modelsForLanguages(eastAsian.empty() ? std::vector<std::string>{} : std::vector{eastAsian.front()},
                              languages_);
}

std::string TesseractImageAnalyzer::analyze(std::span<const std::uint8_t> imageData,
                                            const std::vector<std::string>& locales, std::stop_token stopToken) {
    ReadingSettings settings;
    settings.engine.traineddata = modelsForLocales(locales);
    if (settings.engine.traineddata.empty()) throwVNError(VNErrorInvalidModel, "No recognition model is installed");
    // Has to follow the choice of models, because the preparation is adjusted to the engine
    // settings.
    settings.preparation = preparationForScripts(settings.preparation, settings.engine);
    return transcript(readText(*pool_, imageData, settings, std::move(stopToken)));
}

}  // namespace platform::vision
