/*
 * Wraps one content widget in a frameless panel, sizes the panel to it and places it by the tray
 * icon or in a screen corner.
 */
#include "Corvane/shell/tray/MenubarPopover.h"

#include "Corvane/shell/tray/PopoverPlacement.h"

#include <QGuiApplication>
#include <QPainter>
#include <QScreen>
#include <QVBoxLayout>

namespace corvane::shell {

MenubarPopover::MenubarPopover(QWidget* content, QWidget* parent)
    : QWidget(parent, Qt::Tool | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint), content_(content) {
    auto* layout = new QVBoxLayout(this);
    // Leaves one pixel on each side for the line paintEvent() draws, which the content would
    // otherwise cover.
    layout->setContentsMargins(1, 1, 1, 1);
    layout->setSizeConstraint(QLayout::SetFixedSize);
    layout->addWidget(content_);
}

void MenubarPopover::showRelativeTo(const QRect& icon) {
    // Must come before move(): both placement functions compute from size().
    adjustSize();
    const QScreen* screen = icon.isEmpty() ? nullptr : QGuiApplication::screenAt(icon.center());
    // Also covers an icon whose centre lies on no screen.
    if (screen == nullptr) screen = QGuiApplication::primaryScreen();
    const QRect available = screen->availableGeometry();
    move(icon.isEmpty() ? popoverPositionInCorner(size(), available, screen->geometry())
                        : popoverPositionAt(icon, size(), available));
    show();
    raise();
}

// A hairline frame: the popover has no window frame and must stand out from what is under it.
void MenubarPopover::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.fillRect(rect(), palette().window());
    painter.setPen(palette().color(QPalette::Mid));
    // A one-pixel pen draws one pixel past the rectangle's size: at width 100 it would reach
    // column 100, while the last visible one is 99.
    painter.drawRect(rect().adjusted(0, 0, -1, -1));
}

}  // namespace corvane::shell
