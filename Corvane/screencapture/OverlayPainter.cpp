#include "Corvane/screencapture/OverlayPainter.h"

#include <QFont>
#include <QFontMetricsF>
#include <QPainter>

#include <cmath>

namespace corvane::screencapture {
namespace {

const QColor kDim(0, 0, 0, 120);
const QColor kBorder(61, 174, 233);
const QColor kLabelBackground(20, 20, 20, 225);
const QColor kLabelText(255, 255, 255);
const QColor kLabelOutline(255, 255, 255, 60);
constexpr qreal kLabelPaddingX = 7;
constexpr qreal kLabelPaddingY = 3;
constexpr qreal kLabelRadius = 3;
constexpr int kLabelPixelSize = 12;

// Four bands around the selection rather than a path with a hole: no seams, no blending
// twice where edges meet.
void dimOutside(QPainter& painter, const QRectF& area, const std::optional<QRectF>& selection) {
    const QRectF kept = selection ? selection->intersected(area) : QRectF();
    if (kept.isEmpty()) {
        painter.fillRect(area, kDim);
        return;
    }
    painter.fillRect(QRectF(area.left(), area.top(), area.width(), kept.top() - area.top()), kDim);
    painter.fillRect(QRectF(area.left(), kept.bottom(), area.width(), area.bottom() - kept.bottom()), kDim);
    painter.fillRect(QRectF(area.left(), kept.top(), kept.left() - area.left(), kept.height()), kDim);
    painter.fillRect(QRectF(kept.right(), kept.top(), area.right() - kept.right(), kept.height()), kDim);
}

// Aliased 1-pixel lines fall right of and below their coordinates, so this outline covers
// the pixels around the selection and none inside it.
void paintBorder(QPainter& painter, const QRectF& selection) {
    painter.setRenderHint(QPainter::Antialiasing, false);
    painter.setPen(QPen(kBorder, 0));
    painter.setBrush(Qt::NoBrush);
    painter.drawRect(selection.adjusted(-1, -1, 0, 0));
}

QFont labelFont() {
    QFont font;
    font.setPixelSize(kLabelPixelSize);
    font.setWeight(QFont::DemiBold);
    return font;
}

// A faint outline keeps the box apart from a dark screen behind it.
void paintLabel(QPainter& painter, const QString& text, const QRectF& box) {
    painter.setRenderHint(QPainter::Antialiasing, true);
    painter.setPen(QPen(kLabelOutline, 1));
    painter.setBrush(kLabelBackground);
    painter.drawRoundedRect(box.adjusted(0.5, 0.5, -0.5, -0.5), kLabelRadius, kLabelRadius);
    painter.setFont(labelFont());
    painter.setPen(kLabelText);
    painter.drawText(box, Qt::AlignCenter, text);
}

}  // namespace

QSizeF labelBoxSize(const QString& label) {
    const QFontMetricsF metrics(labelFont());
    return {std::ceil(metrics.horizontalAdvance(label) + 2 * kLabelPaddingX),
            std::ceil(metrics.height() + 2 * kLabelPaddingY)};
}

void loadLabelFont() { (void)labelBoxSize(QStringLiteral("0 × 0")); }

void paintOverlay(QPainter& painter, const OverlayScene& scene) {
    painter.drawImage(scene.area, scene.frozen);
    dimOutside(painter, scene.area, scene.selection);
    if (!scene.selection) return;
    paintBorder(painter, *scene.selection);
    if (!scene.label.isEmpty()) paintLabel(painter, scene.label, scene.labelBox);
}

}  // namespace corvane::screencapture
