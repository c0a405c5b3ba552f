#pragma once

#include <QPoint>
#include <QRect>

namespace corvane::screencapture {

struct FrozenScreen;

// Qt places a scaled screen at its origin in device pixels and scales only what lies inside
// it, so a position Qt reports for a window on `screen` maps back to root-window pixels
// through that screen alone. At a scale of 1 both are the identity.

// The root-window pixel at Qt's global position `global` of a window on `screen`.
QPoint toRootPixels(const QPointF& global, const FrozenScreen& screen);

// `pixels` (root-window pixels) in the coordinates of a window that covers `screen` exactly.
QRectF toScreenWindow(const QRectF& pixels, const FrozenScreen& screen);

// Device pixels per unit of Qt's coordinates on `screen`.
qreal screenScale(const FrozenScreen& screen);

}  // namespace corvane::screencapture
