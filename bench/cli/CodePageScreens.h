#pragma once

#include "ScreenCorpusWriter.h"

#include <vector>

namespace corvane::bench {

// A page of code as a browser shows it: blocks closed by a bracket alone on its line,
// strings in straight single and double quotes, a URL and a CSS font list, and a list of
// two "-" items, in DejaVu Sans Mono and Liberation Mono, light and dark
// (code-dejavu-dark-15px); and the web page of capturedWebPageScreens in dark colours
// beside its light one (web-dejavu-dark-15px). Needs a QApplication on a display.
std::vector<CapturedScreen> capturedCodePageScreens();

}  // namespace corvane::bench
