#pragma once

#include "platform/images/ScreenCaptureRectText.h"

#include <QRect>

#include <optional>

namespace corvane::screencapture {

class FrozenDesktop;

// The part of the requested rectangle (root-window pixels) that a capture of it holds: the
// rectangle cut to the desktop's bounds. Absent when no screen shows any pixel of it. Works
// on any four integers, also those whose far edge lies beyond the range of int.
std::optional<QRect> rectToCapture(const platform::images::ScreenCaptureRect& requested, const FrozenDesktop& desktop);

}  // namespace corvane::screencapture
