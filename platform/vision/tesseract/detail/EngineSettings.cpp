/*
 * Joins the model names with plus signs in their stored order; no names give an empty string.
 */
#include "platform/vision/tesseract/detail/EngineSettings.h"

namespace platform::vision {

std::string EngineSettings::languageString() const {
    std::string text;
    for (const auto& name : traineddata) {
        if (!text.empty()) text += '+';
        text += name;
    }
    return text;
}

}  // namespace platform::vision
