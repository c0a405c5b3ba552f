#include "Corvane/screencapture/RectCapture.h"

#include "Corvane/screencapture/FrozenDesktop.h"

#include <algorithm>
#include <cstdint>

namespace corvane::screencapture {

std::optional<QRect> rectToCapture(const platform::images::ScreenCaptureRect& requested, const FrozenDesktop& desktop) {
    const QRect bounds = desktop.bounds();
    // The far edges in 64 bits: x + width may not fit in an int.
    const std::int64_t left = std::max<std::int64_t>(requested.x, bounds.left());
    const std::int64_t top = std::max<std::int64_t>(requested.y, bounds.top());
    const std::int64_t right = std::min<std::int64_t>(std::int64_t{requested.x} + requested.width, bounds.right() + 1);
    const std::int64_t bottom =
        std::min<std::int64_t>(std::int64_t{requested.y} + requested.height, bounds.bottom() + 1);
    if (left >= right || top >= bottom) return std::nullopt;
    // Inside the bounds now, so every value fits in an int again.
    const QRect rect(static_cast<int>(left), static_cast<int>(top), static_cast<int>(right - left),
                     static_cast<int>(bottom - top));
    if (!desktop.touchesAScreen(rect)) return std::nullopt;
    return rect;
}

}  // namespace corvane::screencapture
