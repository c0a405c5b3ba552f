#pragma once

#include <leptonica/allheaders.h>

#include <chrono>
#include <cstdint>

namespace platform::vision {

// The outlines Tesseract's layout analysis will trace on a 1-bit page (ink is 1): one for
// every separate shape of ink and one for every hole in one.
std::int64_t pageOutlines(PIX& binary);

// How long Tesseract will likely take before it reads the first word (laying out columns,
// pictures and lines, then paragraphs). Nothing stops it once it has started, so a reading
// that could not finish in time gives up before it instead.
//
// On text the time grows with the square of the outlines. Measured on an 8-core EPYC under
// a load of 3 to 4: a full 1920 x 1080 screen of 13 px text, 24,000 outlines, 2 s; a full
// 7680 x 4320 screen of it, 373,000 outlines, 150 to 170 s. Pictures and noise follow no
// such rule: between 0.02 and 4 times the time of text with as many outlines (random noise
// enlarged to 6349 x 6349, 245,000 outlines, took 263 s; a photograph of 7680 x 4320 with
// 332,000 took 2 s). The estimate is that of text, which keeps every real capture; the
// deadline between words catches what it misjudges once the layout is done.
std::chrono::duration<double> estimatedLayoutTime(std::int64_t outlines);

}  // namespace platform::vision
