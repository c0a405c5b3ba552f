#pragma once

#include <QtCore/QRect>
#include <QtGui/QImage>
#include <QtGui/qwindowdefs.h>

#include <functional>

namespace corvane::bench {

// The part of `area` (device pixels) that differs from its most common colour, widened by
// `margin` pixels and kept inside `area`; `area` itself when nothing differs.
QRect contentRect(const QImage& image, const QRect& area, int margin);

// What the X server shows of `window` (0: the whole screen), in device pixels, taken once
// two grabs in a row agree and `ready` accepts it, so a program still starting or drawing
// is waited for (up to a few seconds; then the last grab is returned as it is).
QImage settledGrab(WId window, const std::function<bool(const QImage&)>& ready = {});

}  // namespace corvane::bench
