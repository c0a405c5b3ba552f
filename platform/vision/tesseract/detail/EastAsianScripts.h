#pragma once

#include "platform/vision/tesseract/detail/EngineSettings.h"
#include "platform/vision/tesseract/detail/ScreenTextPreparation.h"

namespace tesseract {
class TessBaseAPI;
}

namespace platform::vision {

// Whether the first of the models is a Chinese, Japanese or Korean one, whose script
// the page is then taken to be written in.
bool readsEastAsianScriptFirst(const EngineSettings& settings);

// Sets the engine's page layout up for the script its models read. Chinese, Japanese and
// Korean characters are drawn as several separate strokes (a Hangul syllable of two or
// three jamo, a Han character of radicals side by side), and the characters of two lines
// stand in a grid: laid out as Latin text, the strokes read as characters of their own and
// the grid's columns as columns of the page (a two-line Korean window came back as four
// blocks: its first syllables one above the other, the lines without them, a stray jamo
// under them). With a Chinese, Japanese or Korean model first, the layout joins the
// strokes of one character into one and finds the lines through whole characters; any
// other model lays the page out as the engine does by default.
void setUpLayoutForScripts(tesseract::TessBaseAPI& engine, const EngineSettings& settings);

// How a page read with `settings` is enlarged: as `latin` says, unless it is read in a
// Chinese, Japanese or Korean model first. Their characters break into strokes about a
// quarter of a character high where Latin letters stand whole, so the same median would
// enlarge them twice as much as their size asks: 29 px Han characters enlarged to 60 px
// read a full stop as ",。", and 20 px ones read no better enlarged threefold than
// twofold. Their strokes are enlarged to five eighths of the height Latin glyphs are.
PreparationSettings preparationForScripts(PreparationSettings latin, const EngineSettings& settings);

// The preparation `preparationForScripts` made from `prepared` for `settings`, for Latin
// text again.
PreparationSettings preparationForLatin(PreparationSettings prepared, const EngineSettings& settings);

}  // namespace platform::vision
