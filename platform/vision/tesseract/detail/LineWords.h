#pragma once

#include "platform/vision/tesseract/detail/PreparedGeometry.h"

#include <leptonica/allheaders.h>

#include <string>
#include <vector>

namespace platform::vision {

// A word of a recognized line and its box on the page the engine read.
struct LineWord {
    std::string text;
    PixelRect box;
    // The box of each character of `text`, in order; left empty unless a character in it
    // may need its ink looked at (a curly double quote).
    std::vector<PixelRect> characters = {};
    // Whether the engine saw a gap before the word: it splits a run of Chinese, Japanese or
    // Korean characters that stand close together into a word per character, with none.
    bool spaceBefore = true;
    // Whether a model other than the first of the engine's read it.
    bool byLaterModel = false;
    // The engine's confidence in the word, 0 to 100.
    float confidence = 0;
};

// Whether a word holds a character whose ink the corrections look at.
bool needsCharacterBoxes(const std::string& text);

// The words of a line as the ink shows them, where the model cannot: a list bullet it has
// no letter for becomes "•" (whatever letter or mark it was read as), a curly double quote
// whose strokes stand upright becomes '"' (its strokes found beside its box where the engine
// drew the box amiss), a hyphen standing alone between two words that is drawn as wide as
// an en or an em dash becomes one, and a run of "|" that is the frame of a button
// or a field (far taller than the line's letters, or turning a corner) is left out. `grey`
// is the page the engine read (8-bit, dark ink on a light background) and `baseline` the
// line's baseline on it. Returns whether anything changed.
bool correctFromInk(std::vector<LineWord>& words, PIX& grey, int baseline);

// The words joined the way the engine joins a line's words when it writes out a page: one
// space between two, where it saw a gap between them.
std::string joinedWords(const std::vector<LineWord>& words);

}  // namespace platform::vision
