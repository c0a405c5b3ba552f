#pragma once

#include "ScreenCorpusWriter.h"

#include <vector>

namespace corvane::bench {

// A forum post as a browser shows it: running text with straight double quotes closing
// quoted words, and lists written as lines starting "- " the way a README or a reply in
// plain text has them (no bullets drawn by the page). In the web pages' fonts and sizes,
// each light and dark: web-post-dejavu-light-15px. Needs a QApplication on a display.
std::vector<CapturedScreen> capturedWebPostScreens();

}  // namespace corvane::bench
