/*
 * Draws a ring of spokes fading behind a leading one, which a repeating timer moves on. A tick
 * only advances the index and asks for a repaint; paintEvent() works out the opacities from it, so
 * stopping the timer freezes the picture where it is.
 */
#include "platform/desktop/ProgressSpinner.h"

#include <QPainter>

namespace platform::desktop {
namespace {

constexpr int kSpokes = 12;
// A full turn takes 12 * 80 = 960 ms.
constexpr int kStepMilliseconds = 80;

}  // namespace

ProgressSpinner::ProgressSpinner(QWidget* parent) : QWidget(parent) {
    timer_.setInterval(kStepMilliseconds);
    connect(&timer_, &QTimer::timeout, this, [this] {
        leadingSpoke_ = (leadingSpoke_ + 1) % kSpokes;
        update();
    });
}

void ProgressSpinner::startAnimation() { timer_.start(); }

void ProgressSpinner::stopAnimation() { timer_.stop(); }

void ProgressSpinner::paintEvent(QPaintEvent* /*event*/) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const qreal side = qMin(width(), height());
    painter.translate(width() / 2.0, height() / 2.0);
    QPen pen(palette().color(QPalette::WindowText), side / 10.0, Qt::SolidLine, Qt::RoundCap);
    for (int spoke = 0; spoke < kSpokes; ++spoke) {
        // Adding kSpokes keeps the remainder from going negative: with spoke 2 leading, spoke 11
        // has age (2 - 11 + 12) % 12 = 3 and alpha 1 - 3/12 = 0.75.
        const int age = (leadingSpoke_ - spoke + kSpokes) % kSpokes;
        QColor color = pen.color();
        color.setAlphaF(static_cast<float>(1.0 - age / static_cast<double>(kSpokes)));
        pen.setColor(color);
        painter.setPen(pen);
        painter.drawLine(QPointF(0, -side * 0.25), QPointF(0, -side * 0.45));
        painter.rotate(360.0 / kSpokes);
    }
}

}  // namespace platform::desktop
