#pragma once

#include <QObject>

class QWidget;

namespace platform::desktop {

// Keeps a window at least as tall as its layout needs at the window's width. Qt sizes a
// window from its layout's size hint, which guesses the width that wrapping texts get: at a
// larger desktop font, or when the font grows while the window is open, those texts need
// more height than the guess left them, and would show cut off at top and bottom.
class HeightForWidthFit final : public QObject {
    Q_OBJECT
public:
    // Watches `window` from now on (and is owned by it).
    explicit HeightForWidthFit(QWidget& window);

    // How wide the window must be at least: as its layout's least size says, or as its
    // preferred size does.
    enum class Width { least, preferred };

    // Makes `window` as wide as `width` asks and as tall as its layout needs at that width,
    // where it is narrower or shorter, but no taller than its screen's available height
    // holds; it shrinks only to that.
    static void fit(QWidget& window, Width width = Width::least);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QWidget& window_;
    bool fontChanged_ = false;
};

}  // namespace platform::desktop
