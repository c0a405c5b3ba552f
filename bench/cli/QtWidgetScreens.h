#pragma once

#include "ScreenCorpusWriter.h"

#include <vector>

namespace corvane::bench {

// Labels, a plain-text editor, a table and a menu of Qt widgets in the Fusion style, in its
// light and dark palettes, as this process shows them (its QT_SCALE_FACTOR applies; `scale`
// names it in the screens' names: qt-light-labels-x125). Needs a QApplication on a display.
std::vector<CapturedScreen> capturedQtWidgetScreens(double scale);

}  // namespace corvane::bench
