/*
 * Formats a selection's pixel size and computes its label's place, using nothing but the
 * arguments.
 */
#include "Corvane/screencapture/SizeLabel.h"

#include <algorithm>

namespace corvane::screencapture {
namespace {

constexpr qreal kGap = 6;

}  // namespace

QString sizeLabelText(QSize pixels) { return QStringLiteral("%1 \u00d7 %2").arg(pixels.width()).arg(pixels.height()); }

QRectF placeSizeLabel(const QRectF& selection, const QSizeF& label, const QRectF& area) {
    qreal top = selection.bottom() + kGap;
    if (top + label.height() > area.bottom()) top = selection.top() - kGap - label.height();
    // In an area from 0 to 1080, a selection from 0 to 1075 with a label 20 high tries 1081, then
    // -26, and ends at 6.
    if (top < area.top()) top = std::max(selection.top(), area.top()) + kGap;
    // The inner max keeps clamp's bounds in order when the label is wider than the area.
    const qreal left = std::clamp(selection.left(), area.left(), std::max(area.left(), area.right() - label.width()));
    return {QPointF(left, top), label};
}

}  // namespace corvane::screencapture
