#include "platform/desktop/HUDWindow.h"

#include "platform/desktop/MainScreen.h"

#include <QMouseEvent>
#include <QVBoxLayout>

namespace platform::desktop {

// A tool window is activated wherever the window manager (or Qt's offscreen platform) likes
// to; a tooltip-type window is override-redirect on X11 and never takes the focus or the
// activation, whatever the window manager's focus policy.
HUDWindow::HUDWindow(QWidget* content)
    : QWidget(nullptr, Qt::ToolTip | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint |
                           Qt::WindowDoesNotAcceptFocus | Qt::NoDropShadowWindowHint),
      content_(content) {
    setAttribute(Qt::WA_TranslucentBackground);
    setAttribute(Qt::WA_ShowWithoutActivating);
    setAttribute(Qt::WA_DeleteOnClose);
    setFocusPolicy(Qt::NoFocus);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(content_);
    setFixedSize(content_->size());
    if (auto screen = mainScreenGeometry()) move(screen->center() - rect().center());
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
