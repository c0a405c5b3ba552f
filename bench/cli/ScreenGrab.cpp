/*
 * Takes pictures of windows from the screen and finds the part of a picture that holds something.
 * settledGrab() repeats a grab until the display has come to rest, and contentRect() crops by
 * comparing pixels with the commonest colour, taken as the background.
 */
#include "ScreenGrab.h"

#include <QtCore/QCoreApplication>
#include <QtCore/QElapsedTimer>
#include <QtCore/QThread>
#include <QtGui/QGuiApplication>
#include <QtGui/QPixmap>
#include <QtGui/QScreen>

#include <algorithm>
#include <cstdlib>
#include <unordered_map>

namespace corvane::bench {
namespace {

// Anti-aliasing leaves faint fringes; text differs from its background by far more.
constexpr int kColourTolerance = 40;

// Each channel is judged alone and alpha is ignored: against 53, a red of 93 still counts as
// background, 94 does not.
bool near(QRgb a, QRgb b) {
    return std::abs(qRed(a) - qRed(b)) <= kColourTolerance && std::abs(qGreen(a) - qGreen(b)) <= kColourTolerance &&
           std::abs(qBlue(a) - qBlue(b)) <= kColourTolerance;
}

// The area must not be empty, as the result is read from the largest entry; contentRect() returns
// early in that case.
QRgb commonestColour(const QImage& image, const QRect& area) {
    std::unordered_map<QRgb, int> counts;
    for (int y = area.top(); y <= area.bottom(); ++y) {
        for (int x = area.left(); x <= area.right(); ++x) ++counts[image.pixel(x, y) | 0xff000000U];
    }
    return std::max_element(counts.begin(), counts.end(),
                            [](const auto& a, const auto& b) { return a.second < b.second; })
        ->first;
}

QImage grabbed(WId window) {
    QScreen* screen = QGuiApplication::primaryScreen();
    return screen->grabWindow(window).toImage().convertToFormat(QImage::Format_RGB32);
}

}  // namespace

QRect contentRect(const QImage& image, const QRect& area, int margin) {
    const QRect inside = area.intersected(image.rect());
    if (inside.isEmpty()) return inside;
    const QRgb background = commonestColour(image, inside);
    QRect found;
    for (int y = inside.top(); y <= inside.bottom(); ++y) {
        for (int x = inside.left(); x <= inside.right(); ++x) {
            // Grows one bounding box over all differing pixels, so separate pieces of text end up
            // in the same rectangle.
            if (!near(image.pixel(x, y) | 0xff000000U, background)) found |= QRect(x, y, 1, 1);
        }
    }
    if (found.isEmpty()) return inside;
    return found.adjusted(-margin, -margin, margin, margin).intersected(inside);
}

QImage settledGrab(WId window, const std::function<bool(const QImage&)>& ready) {
    QElapsedTimer clock;
    clock.start();
    QImage previous;
    while (true) {
        // Lets this process's own windows paint; without it they would not change between grabs.
        QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
        QThread::msleep(250);
        QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
        QImage current = grabbed(window);
        // The first grab has nothing to match, so at least two are made, some 500 ms in all.
        const bool settled = !current.isNull() && current == previous && (!ready || ready(current));
        if (settled || clock.elapsed() > 8000) return current;
        previous = std::move(current);
    }
}

}  // namespace corvane::bench
