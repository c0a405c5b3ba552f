#pragma once

#include "ScreenCorpusWriter.h"

#include <vector>

namespace corvane::bench {

// Order numbers, serials, licence keys and confirmation codes of capital letters and
// digits, as labels in 13 to 16 px fonts, light and dark: ids-dejavu-light-15px. Needs a
// QApplication on a display.
std::vector<CapturedScreen> capturedCodeLabelScreens();

}  // namespace corvane::bench
