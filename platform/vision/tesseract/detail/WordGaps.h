#pragma once

#include "platform/vision/tesseract/detail/LineWords.h"

#include <cstddef>
#include <vector>

namespace platform::vision {

// Takes back the spaces the engine saw inside a token, in place; returns whether it took
// any. Punctuation drawn narrow in a wide cell (a monospace ";" after a quote) leaves a
// gap the engine may count as a space, as in "'api' ;", though its own boxes of the two
// pieces overlap. The boxes of words with a space between them may touch, but do not
// reach over each other by a good share of the line's plain space (the narrowest gap
// that comes in numbers). A line with too few spaces to tell is left as it is.
bool dropNarrowSpaces(std::vector<LineWord>& words);

// Spaces a line needs for their widths to say how wide a space is there.
inline constexpr std::size_t kSpacesToMeasure = 3;
// Plain spaces are the narrowest run of at least this many gaps, the widest of them at
// most this many times the narrowest,
inline constexpr std::size_t kSpacesInARun = 2;
inline constexpr double kSpaceRunWidth = 1.5;
// and a word whose box reaches back over the one before by this share of their middle
// one has no space before it.
inline constexpr double kOverlapSpaceShare = 0.25;

}  // namespace platform::vision
