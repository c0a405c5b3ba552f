#pragma once

#include <leptonica/allheaders.h>

namespace platform::vision {

// Paints over, in the `background` level, a line of text that the capture's top or bottom
// edge cuts through, so the engine does not read its pieces of glyphs as invented words.
// Such a line is a run of rows holding ink (darker than half way from `background` to
// `darkest`) that starts on the edge and stands well short of the page's other lines;
// whole lines, a page of one line, and a bar of solid colour are left alone. Returns
// whether any line was painted over. `grey` is 8-bit, dark text on a light background.
bool paintOverCutOffLines(PIX& grey, int background, int darkest);

// How tall, at most, a run of ink on the edge is, against the middle height of the
// page's other lines, for it to be a line cut short. A whole line with neither ascenders
// nor descenders stands about 0.55 as tall as most, but rarely on the very edge.
inline constexpr double kCutOffLineHeightShare = 0.8;

}  // namespace platform::vision
