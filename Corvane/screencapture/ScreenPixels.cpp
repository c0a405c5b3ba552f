/*
 * Converts between Qt's coordinates and root-window pixels by scaling distances from the screen's
 * origin, which both share.
 */
#include "Corvane/screencapture/ScreenPixels.h"

#include "Corvane/screencapture/FrozenDesktop.h"

#include <QScreen>

#include <cmath>

namespace corvane::screencapture {

qreal screenScale(const FrozenScreen& screen) {
    const int logicalWidth = screen.screen->geometry().width();
    return logicalWidth > 0 ? qreal(screen.pixels.width()) / logicalWidth : 1.0;
}

QPoint toRootPixels(const QPointF& global, const FrozenScreen& screen) {
    const QPointF origin = screen.pixels.topLeft();
    const QPointF pixel = origin + (global - origin) * screenScale(screen);
    // Rounds down on both sides of zero, where a plain cast would turn -0.5 into 0. With origin
    // 1920 and scale 2, 1930.25 becomes 1940.5, hence pixel 1940.
    return {static_cast<int>(std::floor(pixel.x())), static_cast<int>(std::floor(pixel.y()))};
}

QRectF toScreenWindow(const QRectF& pixels, const FrozenScreen& screen) {
    const qreal scale = screenScale(screen);
    return {(pixels.topLeft() - QPointF(screen.pixels.topLeft())) / scale, pixels.size() / scale};
}

}  // namespace corvane::screencapture
