#include "platform/vision/tesseract/detail/EastAsianScripts.h"

#include "platform/vision/tesseract/detail/TesseractLanguages.h"

#include <tesseract/baseapi.h>

namespace platform::vision {

bool readsEastAsianScriptFirst(const EngineSettings& settings) {
    return !settings.traineddata.empty() && readsEastAsianScript(settings.traineddata.front());
}

void setUpLayoutForScripts(tesseract::TessBaseAPI& engine, const EngineSettings& settings) {
    engine.SetVariable("textord_use_cjk_fp_model", readsEastAsianScriptFirst(settings) ? "1" : "0");
}

PreparationSettings preparationForScripts(PreparationSettings latin, const EngineSettings& settings) {
    if (readsEastAsianScriptFirst(settings)) latin.targetGlyphHeight /= 2;
    return latin;
}

}  // namespace platform::vision
