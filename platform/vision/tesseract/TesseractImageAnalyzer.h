// One of the Tesseract back end's three face headers, with TesseractBackEnd.h and
// TesseractRecognizer.h: code outside platform/vision/tesseract includes only these.
// Everything in detail/ is how they work inside, for this library and its tests alone.
#pragma once

#include "platform/vision/ImageAnalyzer.h"
#include "platform/vision/tesseract/detail/TesseractLanguages.h"

#include <filesystem>
#include <memory>

namespace platform::vision {

class EnginePool;

// The image analyzer on Tesseract: the engine of the text recognizer (sharing its pool)
// set up for Chinese, Japanese and Korean, with English alongside. It reads with the
// first locale it supports (English taken along for the others) and, given none it
// supports, with the first installed of Chinese, Japanese and Korean. Accurate reading,
// automatic page segmentation, the models' word lists, the fastest kernels. Its lines are
// those of the text recognizer (readTextLines), Chinese and Japanese among them without
// spaces between their characters.
class TesseractImageAnalyzer final : public ImageAnalyzer {
public:
    // `tessdata` empty: the folder fixed at build time; `pool` none: a pool of its own.
    explicit TesseractImageAnalyzer(std::shared_ptr<EnginePool> pool = {}, std::filesystem::path tessdata = {});

    // The installed ones of English, Chinese (simplified, traditional), Japanese, Korean.
    std::vector<std::string> supportedTextRecognitionLanguages() const override;
    std::string analyze(std::span<const std::uint8_t> imageData, const std::vector<std::string>& locales,
                        std::stop_token stopToken) override;

    // The models `locales` are read with.
    std::vector<std::string> modelsForLocales(const std::vector<std::string>& locales) const;

private:
    std::shared_ptr<EnginePool> pool_;
    std::vector<TesseractLanguage> languages_;
};

}  // namespace platform::vision
