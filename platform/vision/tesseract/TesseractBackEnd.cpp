/*
 * Builds one engine pool, gives it to both the recognizer and the analyzer, and registers the two
 * as process defaults, which then share ownership with the caller.
 */
#include "platform/vision/tesseract/TesseractBackEnd.h"

#include "platform/vision/DefaultImageAnalyzer.h"

namespace platform::vision {

TesseractBackEnd installTesseractBackEnd() {
    auto pool = makeEnginePool();
    TesseractBackEnd backEnd{std::make_shared<TesseractRecognizer>(TesseractRecognizer::Options{{}, pool, {}}),
                             std::make_shared<TesseractImageAnalyzer>(pool)};
    setDefaultRecognizer(backEnd.recognizer);
    exchangeDefaultImageAnalyzer(backEnd.analyzer);
    return backEnd;
}

}  // namespace platform::vision
