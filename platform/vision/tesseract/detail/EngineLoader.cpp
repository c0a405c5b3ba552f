#include "platform/vision/tesseract/detail/EngineLoader.h"

#include "platform/vision/VNError.h"
#include "platform/vision/tesseract/detail/UserWordsFile.h"

#include <tesseract/baseapi.h>

#include <new>
#include <optional>
#include <string>
#include <system_error>
#include <vector>

namespace platform::vision {
namespace {

struct InitVariables {
    std::vector<std::string> names;
    std::vector<std::string> values;

    void set(std::string name, std::string value) {
        names.push_back(std::move(name));
        values.push_back(std::move(value));
    }
};

InitVariables initVariables(const EngineSettings& settings, const UserWordsFile* userWords) {
    InitVariables variables;
    // Tesseract's diagnostics ("Estimating resolution as ...") would otherwise land on the
    // program's standard error at every reading; failures reach the caller as errors.
    variables.set("debug_file", "/dev/null");
    // The layout tests every row for a fixed pitch with a search over the ways of cutting
    // it into cells: a twentieth of the reading of a terminal, for cuts the line
    // recognizer never uses (it reads the row whole and finds its own spaces).
    variables.set("textord_disable_pitch_test", "1");
    if (!settings.dictionaries) {
        variables.set("load_system_dawg", "0");
        variables.set("load_freq_dawg", "0");
    }
    if (userWords != nullptr) variables.set("user_words_file", userWords->path().string());
    return variables;
}

void requireModels(const std::filesystem::path& tessdata, const EngineSettings& settings) {
    if (settings.traineddata.empty()) throwVNError(VNErrorInvalidModel, "No recognition model was chosen");
    for (const auto& name : settings.traineddata) {
        std::error_code error;
        if (!std::filesystem::is_regular_file(tessdata / (name + ".traineddata"), error)) {
            throwVNError(VNErrorInvalidModel, "The recognition model " + name + " is not installed");
        }
    }
}

}  // namespace

std::unique_ptr<tesseract::TessBaseAPI> loadEngine(const std::filesystem::path& tessdata,
                                                   const EngineSettings& settings) {
    requireModels(tessdata, settings);
    std::optional<UserWordsFile> userWords;
    if (!settings.userWords.empty()) userWords.emplace(settings.userWords);
    auto variables = initVariables(settings, userWords ? &*userWords : nullptr);
    try {
        auto engine = std::make_unique<tesseract::TessBaseAPI>();
        const int status = engine->Init(tessdata.c_str(), settings.languageString().c_str(), tesseract::OEM_LSTM_ONLY,
                                        nullptr, 0, &variables.names, &variables.values, false);
        if (status != 0) {
            throwVNError(VNErrorInvalidModel,
                         "The recognition model " + settings.languageString() + " could not be loaded");
        }
        return engine;
    } catch (const std::bad_alloc&) {
        throwVNError(VNErrorOutOfMemory, "Not enough memory to load the recognition model");
    }
}

}  // namespace platform::vision
