#include "platform/desktop/HUDWindow.h"

#include "platform/desktop/MainScreen.h"
#include "platform/desktop/WindowCompositing.h"

#include <QMouseEvent>
#include <QPainterPath>
#include <QRegion>
#include <QVBoxLayout>

namespace platform::desktop {

// A tool window is activated wherever the window manager (or Qt's offscreen platform) likes
// to; a tooltip-type window is override-redirect on X11 and never takes the focus or the
// activation, whatever the window manager's focus policy.
HUDWindow::HUDWindow(QWidget* content, qreal cornerRadius)
    : QWidget(nullptr, Qt::ToolTip | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint |
                           Qt::WindowDoesNotAcceptFocus | Qt::NoDropShadowWindowHint),
      content_(content), cornerRadius_(cornerRadius), shaped_(!desktopComposesWindows()) {
    if (!shaped_) setAttribute(Qt::WA_TranslucentBackground);
    setAttribute(Qt::WA_ShowWithoutActivating);
    setAttribute(Qt::WA_DeleteOnClose);
    setFocusPolicy(Qt::NoFocus);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(content_);
    setFixedSize(content_->size());
    shapeToCorners();
    if (auto screen = mainScreenGeometry()) move(screen->center() - rect().center());
}

// On X11 the mask becomes the window's shape: the server shows what lies beneath outside it.
void HUDWindow::shapeToCorners() {
    if (!shaped_) return;
    QPainterPath outline;
    outline.addRoundedRect(QRectF(rect()), cornerRadius_, cornerRadius_);
    setMask(QRegion(outline.toFillPolygon().toPolygon()));
}

void HUDWindow::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    shapeToCorners();
}

void HUDWindow::setIgnoresMouseEvents(bool ignores) {
    setAttribute(Qt::WA_TransparentForMouseEvents, ignores);
    setWindowFlag(Qt::WindowTransparentForInput, ignores);
}

void HUDWindow::mousePressEvent(QMouseEvent* event) {
    event->accept();
    close();
}

}  // namespace platform::desktop
