#pragma once

#include <QPoint>
#include <QRect>
#include <QSize>

namespace corvane::shell {

// Where a popover of `size` goes so that it points at the tray icon at `icon`: centred under
// it, or above it when the tray is at the bottom of the screen, kept within `available` (the
// screen's area outside its panels).
QPoint popoverPositionAt(const QRect& icon, const QSize& size, const QRect& available);

// Where a popover of `size` goes when the tray does not say where its icon is: the corner of
// `available` nearest the panel, which is the edge of `screen` that `available` leaves out.
QPoint popoverPositionInCorner(const QSize& size, const QRect& available, const QRect& screen);

}  // namespace corvane::shell
