/*
 * Turns a widget window into a cropped picture with its expected lines. A caller gets a window and
 * its layout, fills the layout, and passes the window on to be shown, grabbed and hidden again.
 * Positions start in logical pixels and are scaled to the grab's device pixels before cropping.
 */
#include "WidgetCapture.h"

#include "ScreenGrab.h"

#include <QtCore/QCoreApplication>
#include <QtCore/QElapsedTimer>
#include <QtCore/QRectF>
#include <QtGui/QWindow>
#include <QtWidgets/QLabel>

#include <cmath>

namespace corvane::bench {
namespace {

// Handles events until the window system reports the window as exposed. The native handle may not
// exist yet, hence the null test. After five seconds it returns without an error.
void waitUntilExposed(QWidget& window) {
    QElapsedTimer clock;
    clock.start();
    while (clock.elapsed() < 5000 && !(window.windowHandle() && window.windowHandle()->isExposed())) {
        QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
    }
}

}  // namespace

// The window owns the layout; `layout` is only set to point at it and must not be used once the
// window is gone.
std::unique_ptr<QWidget> windowWithLayout(QBoxLayout*& layout) {
    auto window = std::make_unique<QWidget>();
    layout = new QVBoxLayout(window.get());
    layout->setContentsMargins(12, 12, 12, 12);
    return window;
}

CapturedScreen capturedWidget(std::string name, QWidget& window, const QWidget& textArea,
                              std::vector<std::string> lines) {
    if (!window.isVisible()) window.show();
    window.raise();
    waitUntilExposed(window);
    const QImage image = settledGrab(window.winId());
    const double ratio = window.devicePixelRatioF();
    const QRectF logical(textArea.mapTo(&window, QPoint(0, 0)), textArea.size());
    // At a ratio of 1.5, a text area starting at 12,12 starts at 18,18 in the grab, and the 6
    // below becomes 9. Rounding goes outwards so no edge pixel is lost, and the intersection keeps
    // the area inside the image.
    const QRect area =
        QRectF(logical.topLeft() * ratio, logical.size() * ratio).toAlignedRect().intersected(image.rect());
    const QRect crop = contentRect(image, area, static_cast<int>(std::lround(6 * ratio)));
    // Hidden at once, so that it does not cover a window captured later.
    window.hide();
    QCoreApplication::processEvents();
    return {std::move(name), image.copy(crop), std::move(lines), {}};
}

CapturedScreen capturedLabels(std::string name, const QFont& font, std::vector<std::string> lines) {
    QBoxLayout* layout = nullptr;
    auto window = windowWithLayout(layout);
    window->setFont(font);
    // The labels take copies of the texts, one label per line from top to bottom, before `lines`
    // is moved into the result.
    for (const auto& line : lines) layout->addWidget(new QLabel(QString::fromStdString(line)));
    return capturedWidget(std::move(name), *window, *window, std::move(lines));
}

}  // namespace corvane::bench
