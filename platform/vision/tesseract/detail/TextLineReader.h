#pragma once

#include "platform/vision/RecognizedTextObservation.h"
#include "platform/vision/tesseract/detail/FirstModelWords.h"
#include "platform/vision/tesseract/detail/PreparedGeometry.h"

#include <string>
#include <vector>

namespace tesseract {
class TessBaseAPI;
}

namespace platform::vision {

// The lines an engine recognized, in its reading order: one observation per text line
// with its text (without the line break Tesseract ends it with) as the only candidate,
// the line's confidence from 0 to 1, and its box in the original image. Lines without
// any text are left out. A line's words are joined where the engine saw a gap between
// them, and never between two Han or kana characters (withoutSpacesBetweenHanAndKana),
// whichever route the text is read on. Words a later model read are read again with the
// first alone where `firstModel` is active (FirstModelWords).
std::vector<RecognizedTextObservation> readTextLines(tesseract::TessBaseAPI& engine, const PreparedGeometry& geometry,
                                                     FirstModelWords& firstModel);

// Tesseract's line text without its trailing line breaks.
std::string lineText(const char* text);

}  // namespace platform::vision
