#pragma once

#include "ScreenCorpusWriter.h"

#include <vector>

namespace corvane::bench {

// A small settings form (line edit, check box, labels, buttons) of Qt widgets in the Fusion
// style in 11, 12 and 13 px fonts, light and dark: ui-dark-12px. Needs a QApplication on a
// display.
std::vector<CapturedScreen> capturedUiScreens();

}  // namespace corvane::bench
