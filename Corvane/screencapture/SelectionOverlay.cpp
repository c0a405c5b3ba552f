/*
 * Covers one screen with a window that paints its frozen picture and reports the mouse, Escape and
 * close requests as signals. It decides nothing about the selection: positions go out in
 * root-window pixels, and the resulting view comes back through setSelection. Painting converts
 * that view to the window's own coordinates.
 */
#include "Corvane/screencapture/SelectionOverlay.h"

#include "Corvane/screencapture/OverlayPainter.h"
#include "Corvane/screencapture/ScreenPixels.h"

#include <QCloseEvent>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QScreen>

namespace corvane::screencapture {

// Bypassing the window manager keeps the window exactly over its screen and above panels on
// every desktop; Qt then gives it the focus itself (SetInputFocus) when it is activated.
SelectionOverlay::SelectionOverlay(const FrozenScreen& screen)
    : QWidget(nullptr, Qt::Window | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint |
                           Qt::X11BypassWindowManagerHint | Qt::NoDropShadowWindowHint),
      screen_(screen) {
    setWindowTitle(QStringLiteral("corvane-screencapture"));
    setAttribute(Qt::WA_OpaquePaintEvent);
    setCursor(Qt::CrossCursor);
    // Moves now arrive with no button down too; InteractiveSelection::drag drops those outside a
    // drag.
    setMouseTracking(true);
    setFocusPolicy(Qt::StrongFocus);
    setScreen(screen.screen);
    // Qt's own geometry, because screen.pixels is in device pixels and would be too large on a
    // scaled screen.
    setGeometry(screen.screen->geometry());
}

void SelectionOverlay::setSelection(const SelectionView& selection) {
    if (selection == selection_) return;
    selection_ = selection;
    update();
}

void SelectionOverlay::paintEvent(QPaintEvent*) {
    OverlayScene scene{screen_.image, QRectF(rect()), std::nullopt, selection_.label,
                       toScreenWindow(selection_.labelBox, screen_)};
    // Not cut to this screen: the rectangle may reach past the window, and dimOutside intersects
    // it with the area.
    if (selection_.rect) scene.selection = toScreenWindow(QRectF(*selection_.rect), screen_);
    QPainter painter(this);
    paintOverlay(painter, scene);
}

void SelectionOverlay::mousePressEvent(QMouseEvent* event) {
    emit pressed(toRootPixels(event->globalPosition(), screen_), event->button());
}

void SelectionOverlay::mouseMoveEvent(QMouseEvent* event) {
    // While a button is held, the pressed window keeps receiving the moves, even over another
    // screen, so the conversion stays with this window's screen.
    emit dragged(toRootPixels(event->globalPosition(), screen_));
}

void SelectionOverlay::mouseReleaseEvent(QMouseEvent* event) {
    emit released(toRootPixels(event->globalPosition(), screen_), event->button());
}

void SelectionOverlay::keyPressEvent(QKeyEvent* event) {
    if (event->key() == Qt::Key_Escape) {
        emit cancelRequested();
        return;
    }
    QWidget::keyPressEvent(event);
}

void SelectionOverlay::closeEvent(QCloseEvent* event) {
    // The window stays open until InteractiveSelection::run hides it after its loop ends.
    event->ignore();
    emit cancelRequested();
}

}  // namespace corvane::screencapture
