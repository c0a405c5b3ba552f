#include "platform/desktop/HUDWindowController.h"

#include "platform/desktop/HUDViewController.h"
#include "platform/desktop/HUDWindow.h"

#include <QPropertyAnimation>

namespace platform::desktop {

HUDWindowController::HUDWindowController(HUDOptions options, std::optional<QRect> mainScreen)
    : options_(std::move(options)), window_(new HUDWindow(new HUDViewController(options_), options_.radius)) {
    if (mainScreen) window_->move(windowOrigin(*mainScreen, window_->size()));
}

HUDWindowController::~HUDWindowController() {
    if (window_ && !window_->isVisible()) delete window_.data();
}

// The screen's own position is added, so the HUD stands on the main screen wherever that
// screen is in the virtual desktop.
QPoint HUDWindowController::windowOrigin(const QRect& screen, const QSize& window) {
    const int x = qRound(screen.width() * 0.5 - window.width() * 0.5);
    const int bottomMargin = qRound(screen.height() - 0.9 * screen.height());
    const int y = screen.height() - bottomMargin - window.height();
    return screen.topLeft() + QPoint(x, y);
}

void HUDWindowController::show(std::chrono::milliseconds duration) {
    if (!window_) return;
    window_->show();
    window_->raise();
    // The fade belongs to the window, so it goes with it when the window closes early.
    auto* fade = new QPropertyAnimation(window_.data(), "windowOpacity", window_.data());
    fade->setDuration(static_cast<int>(duration.count()));
    fade->setStartValue(1.0);
    fade->setEndValue(0.0);
    fade->setEasingCurve(QEasingCurve::InOutQuad);
    QObject::connect(fade, &QPropertyAnimation::finished, window_.data(), &QWidget::close);
    fade->start();
}

void HUDWindowController::close() {
    if (window_) window_->close();
}

}  // namespace platform::desktop
