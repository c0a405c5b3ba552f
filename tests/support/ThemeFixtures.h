#pragma once

#include "platform/desktop/ReadableColour.h"

#include <QApplication>
#include <QColor>
#include <QImage>
#include <QPalette>
#include <QRect>
#include <QWidget>

#include <algorithm>

namespace corvane::test {

// A dark colour scheme as desktops ship it: light text on dark grey, and Qt's own link blue.
inline QPalette darkTheme() {
    QPalette palette(QColor(0x2b, 0x2b, 0x2b));
    palette.setColor(QPalette::WindowText, QColor(0xee, 0xee, 0xee));
    palette.setColor(QPalette::Text, QColor(0xee, 0xee, 0xee));
    return palette;
}

inline QPalette lightTheme() { return QPalette(QColor(0xef, 0xef, 0xef)); }

// What is drawn: the strongest contrast any pixel of `child` in `window` has against
// `background` (1 when it shows nothing but the background).
inline double strongestInk(QWidget& window, const QWidget& child, const QColor& background) {
    const QImage shown = window.grab().toImage();
    const QRect area(child.mapTo(&window, QPoint()), child.size());
    double strongest = 1;
    for (int y = area.top(); y <= area.bottom(); ++y) {
        for (int x = area.left(); x <= area.right(); ++x) {
            strongest = std::max(strongest, platform::desktop::contrastRatio(shown.pixelColor(x, y), background));
        }
    }
    return strongest;
}

// The application's palette set to `theme` for as long as the object lives.
class AppliedTheme {
public:
    explicit AppliedTheme(const QPalette& theme) { QApplication::setPalette(theme); }
    ~AppliedTheme() { QApplication::setPalette(previous_); }
    AppliedTheme(const AppliedTheme&) = delete;
    AppliedTheme& operator=(const AppliedTheme&) = delete;

private:
    QPalette previous_ = QApplication::palette();
};

}  // namespace corvane::test
