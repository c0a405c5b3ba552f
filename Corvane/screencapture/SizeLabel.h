#pragma once

#include <QRectF>
#include <QSize>
#include <QString>

namespace corvane::screencapture {

// "W × H", the selection's size in pixels.
QString sizeLabelText(QSize pixels);

// Where a label of `label` size goes beside `selection`, fitted into `area` (the screen it
// belongs on; all in one coordinate system): under the selection's lower left corner, else
// above its upper left corner, else inside it at the top; kept within `area` side to side.
QRectF placeSizeLabel(const QRectF& selection, const QSizeF& label, const QRectF& area);

}  // namespace corvane::screencapture
