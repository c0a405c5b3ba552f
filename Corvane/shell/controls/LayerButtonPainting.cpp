/*
 * Draws the program's rounded buttons from scratch, choosing the fill by whether the button is
 * held down.
 */
#include "Corvane/shell/controls/LayerButtonPainting.h"

#include <QAbstractButton>
#include <QPainter>
#include <QPainterPath>

namespace corvane::shell {
namespace {

constexpr double kCornerRadius = 8;
constexpr float kPressedOpacity = 0.8F;

QColor background(const QAbstractButton& button, QColor base) {
    if (!button.isDown()) return systemBlue();
    // Scales the colour's own alpha instead of replacing it: an opaque base ends at 0.8, one at
    // 0.5 ends at 0.4.
    base.setAlphaF(base.alphaF() * kPressedOpacity);
    return base;
}

}  // namespace

QColor systemBlue() { return QColor(0, 122, 255); }

void paintLayerButton(QAbstractButton& button, const QString& title, const QColor& base) {
    QPainter painter(&button);
    painter.setRenderHint(QPainter::Antialiasing);
    QPainterPath card;
    card.addRoundedRect(QRectF(button.rect()), kCornerRadius, kCornerRadius);
    painter.fillPath(card, background(button, base));
    painter.setPen(Qt::white);
    painter.setFont(button.font());
    // Centred on one line; the text is not wrapped to fit the card.
    painter.drawText(button.rect(), Qt::AlignCenter | Qt::TextSingleLine, title);
}

}  // namespace corvane::shell
