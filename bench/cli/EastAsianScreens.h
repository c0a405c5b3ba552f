#pragma once

#include "ScreenCorpusWriter.h"

#include <vector>

namespace corvane::bench {

// Chinese (simplified: "hans", traditional: "hant"), Japanese ("ja") and Korean ("ko")
// windows of labels, two short lines and a paragraph of five, in the CJK fonts Debian
// packages (fonts-wqy-microhei, fonts-noto-cjk, and fonts-nanum for Korean), light and
// dark, from 13 px to the 22 pt and 24 pt of a large window title: hans-noto-lines-dark-14px.
// The first word of the name is the language the benchmark reads it in. Needs a
// QApplication on a display.
std::vector<CapturedScreen> capturedEastAsianScreens();

}  // namespace corvane::bench
