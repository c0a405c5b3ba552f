#pragma once

#include "ScreenCorpusWriter.h"

#include <QtWidgets/QBoxLayout>
#include <QtWidgets/QWidget>

#include <memory>
#include <string>
#include <vector>

namespace corvane::bench {

// A top-level window whose widgets stand in one column (`layout`), with a margin around.
std::unique_ptr<QWidget> windowWithLayout(QBoxLayout*& layout);

// Shows `window` on the display, waits until the X server shows it drawn, and returns the
// text area of `textArea` (the window or a widget in it) as the server shows it, cropped to
// what differs from its background with a small margin. Hides the window again.
CapturedScreen capturedWidget(std::string name, QWidget& window, const QWidget& textArea,
                              std::vector<std::string> lines);

// `lines` as labels, one under the other, in `font` and the application's palette.
CapturedScreen capturedLabels(std::string name, const QFont& font, std::vector<std::string> lines);

}  // namespace corvane::bench
