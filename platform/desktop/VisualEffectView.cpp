/*
 * Paints the widget's whole area as one rounded rectangle in a colour chosen by its material.
 */
#include "platform/desktop/VisualEffectView.h"

#include <QPainter>
#include <QPainterPath>

namespace platform::desktop {
namespace {

QColor fillColor(VisualEffectMaterial material, const QPalette& palette) {
    switch (material) {
    case VisualEffectMaterial::popover: {
        QColor color = palette.color(QPalette::Window);
        // Replaces the palette colour's own alpha, letting 8% of what lies beneath show through.
        color.setAlphaF(0.92F);
        return color;
    }
    }
    return palette.color(QPalette::Window);
}

}  // namespace

VisualEffectView::VisualEffectView(VisualEffectMaterial material, qreal cornerRadius, QWidget* parent)
    : QWidget(parent), material_(material), cornerRadius_(cornerRadius) {}

void VisualEffectView::paintEvent(QPaintEvent* /*event*/) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    QPainterPath shape;
    shape.addRoundedRect(QRectF(rect()), cornerRadius_, cornerRadius_);
    // The palette is read at each paint, so a theme change shows at the next one. Pixels outside
    // the rounded corners are left unpainted.
    painter.fillPath(shape, fillColor(material_, palette()));
}

}  // namespace platform::desktop
