#pragma once

#include "ScreenCorpusWriter.h"

#include <vector>

namespace corvane::bench {

// A web page opening with a hero heading of large bold letters over its paragraphs of body
// text, in three fonts, light and dark: web-hero-dejavu-light-15px. Needs a QApplication on
// a display.
std::vector<CapturedScreen> capturedWebHeroScreens();

}  // namespace corvane::bench
