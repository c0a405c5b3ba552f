#pragma once

#include "ScreenCorpusWriter.h"

#include <vector>

namespace corvane::bench {

// The web page at 20 px in Liberation Serif, light and dark, captured by an area whose top
// or bottom edge cuts through its first or last line at 30, 50 and 70 % of the line's
// height: cut-top-50-light, and the page whole: cut-none-light. The expected lines are the
// whole ones; a line cut through is no text the reader should give. Needs a QApplication
// on a display.
std::vector<CapturedScreen> capturedCutLineScreens();

}  // namespace corvane::bench
