#pragma once

#include "ScreenCorpusWriter.h"

#include <string>
#include <vector>

namespace corvane::bench {

// A web page's text as a browser shows it: paragraphs with straight double quotes and a
// list of two disc-bulleted items, laid out by QTextBrowser in a font of `pixelSize` px
// and the application's palette. The expected lines are the layout's own.
CapturedScreen webPageScreen(std::string name, const char* family, int pixelSize);

// Another page, `html`, shown the same way.
CapturedScreen webPageScreen(std::string name, const char* family, int pixelSize, const char* html);

// The page in the fonts browsers fall back to and in desktop fonts, at 14 to 16 px, light
// and dark: web-dejavu-light-15px. Needs a QApplication on a display.
std::vector<CapturedScreen> capturedWebPageScreens();

}  // namespace corvane::bench
