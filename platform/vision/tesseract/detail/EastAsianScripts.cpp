#include "platform/vision/tesseract/detail/EastAsianScripts.h"

#include "platform/vision/tesseract/detail/TesseractLanguages.h"

#include <tesseract/baseapi.h>

namespace platform::vision {
namespace {

// The median stroke of Han and Hangul text against the median Latin glyph it is enlarged
// to the same size as: measured on the corpus's Chinese, Japanese and Korean screens at 13
// to 32 px, 0.5 still read one word in twenty of small Korean text with the English model,
// and 0.625 read them all as the command line does.
constexpr double kStrokeShare = 0.625;

}  // namespace

bool readsEastAsianScriptFirst(const EngineSettings& settings) {
    return !settings.traineddata.empty() && readsEastAsianScript(settings.traineddata.front());
}

void setUpLayoutForScripts(tesseract::TessBaseAPI& engine, const EngineSettings& settings) {
    engine.SetVariable("textord_use_cjk_fp_model", readsEastAsianScriptFirst(settings) ? "1" : "0");
}

PreparationSettings preparationForScripts(PreparationSettings latin, const EngineSettings& settings) {
    if (readsEastAsianScriptFirst(settings)) latin.targetGlyphHeight *= kStrokeShare;
    return latin;
}

PreparationSettings preparationForLatin(PreparationSettings prepared, const EngineSettings& settings) {
    if (readsEastAsianScriptFirst(settings)) prepared.targetGlyphHeight /= kStrokeShare;
    return prepared;
}

}  // namespace platform::vision
