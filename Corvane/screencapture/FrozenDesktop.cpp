/*
 * Grabs each screen into an RGB32 image and cuts rectangles out of those images. The constructor
 * unites the screens' rectangles into the bounds, which may include gaps that no screen covers. A
 * picture is either a view into one screen's image or a new image composed from several.
 */
#include "Corvane/screencapture/FrozenDesktop.h"

#include <QGuiApplication>
#include <QPainter>
#include <QPixmap>
#include <QScreen>

#include <algorithm>

namespace corvane::screencapture {
namespace {

// Qt scales sizes on a scaled screen but keeps its origin in device pixels; the grab of the
// root window (window 0) covers the screen and comes in device pixels.
FrozenScreen grabScreen(QScreen* screen) {
    QImage image = screen->grabWindow(0).toImage().convertToFormat(QImage::Format_RGB32);
    image.setDevicePixelRatio(1);
    // The size comes from the image, not from Qt's geometry: a screen 1920 units wide at a scale
    // of 2 gives 3840 pixels.
    return FrozenScreen{screen, QRect(screen->geometry().topLeft(), image.size()), image};
}

}  // namespace

FrozenDesktop FrozenDesktop::grab() {
    std::vector<FrozenScreen> screens;
    for (QScreen* screen : QGuiApplication::screens()) screens.push_back(grabScreen(screen));
    return FrozenDesktop(std::move(screens));
}

FrozenDesktop::FrozenDesktop(std::vector<FrozenScreen> screens) : screens_(std::move(screens)) {
    for (const FrozenScreen& screen : screens_) bounds_ = bounds_.united(screen.pixels);
}

bool FrozenDesktop::touchesAScreen(const QRect& rect) const {
    return std::any_of(screens_.begin(), screens_.end(),
                       [&](const FrozenScreen& screen) { return screen.pixels.intersects(rect); });
}

QImage FrozenDesktop::picture(const QRect& rect) const {
    for (const FrozenScreen& screen : screens_) {
        if (!screen.pixels.contains(rect)) continue;
        const QRect within = rect.translated(-screen.pixels.topLeft());
        const QImage& image = screen.image;
        // For a screen at (1920,0) and a rectangle at (2000,50), this is row 50, 80 pixels in, so
        // 320 bytes at 4 bytes a pixel. The view keeps the screen's bytesPerLine, since its rows
        // lie a full screen row apart.
        const uchar* first = image.constScanLine(within.top()) + within.left() * (image.depth() / 8);
        return QImage(first, within.width(), within.height(), image.bytesPerLine(), image.format());
    }
    QImage result(rect.size(), QImage::Format_RGB32);
    // A new QImage holds uninitialised memory, so the gaps between screens need this fill.
    result.fill(Qt::black);
    QPainter painter(&result);
    painter.setCompositionMode(QPainter::CompositionMode_Source);
    for (const FrozenScreen& screen : screens_) {
        const QRect shared = screen.pixels.intersected(rect);
        if (shared.isEmpty()) continue;
        painter.drawImage(shared.topLeft() - rect.topLeft(), screen.image, shared.translated(-screen.pixels.topLeft()));
    }
    return result;
}

}  // namespace corvane::screencapture
