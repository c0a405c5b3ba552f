#pragma once

#include "platform/vision/tesseract/detail/BlockLayout.h"

#include <leptonica/allheaders.h>

#include <vector>

namespace platform::vision {

// Whether the engine's automatic layout of a page broke its text apart: it left a shape of
// ink the size of the text's characters outside every line it found (a syllable lost at
// the head of a line, whole lines lost, a page of text without a line), or it cut a row of text into
// blocks side by side or one inside another (closer than a line's height: columns stand
// further apart). `binary` is the engine's black-and-white page (ink is 1) in the
// coordinates of the blocks. Such a page reads better as one block of lines.
//
// Chinese, Japanese and Korean text in short captures breaks this way even once the layout
// joins the strokes of their characters: at 29 to 32 px, two lines of Korean in Noto Sans
// CJK or NanumGothic came back with no line at all or with the second line missing, and a
// Chinese line had the pieces of three characters taken out as blocks of their own.
bool layoutBreaksText(const std::vector<LaidOutBlock>& blocks, PIX& binary);

}  // namespace platform::vision
