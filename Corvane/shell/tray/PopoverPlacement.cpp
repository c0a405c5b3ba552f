#include "Corvane/shell/tray/PopoverPlacement.h"

#include <algorithm>

namespace corvane::shell {
namespace {

// Between the icon (or the screen's edge) and the popover.
constexpr int kGap = 6;

int clampedLeft(int left, int width, const QRect& available) {
    const int rightmost = std::max(available.left() + kGap, available.right() + 1 - width - kGap);
    return std::clamp(left, available.left() + kGap, rightmost);
}

}  // namespace

QPoint popoverPositionAt(const QRect& icon, const QSize& size, const QRect& available) {
    const int left = clampedLeft(icon.center().x() - size.width() / 2, size.width(), available);
    const int below = icon.bottom() + 1 + kGap;
    const bool roomBelow = below + size.height() <= available.bottom() + 1;
    return {left, roomBelow ? below : icon.top() - kGap - size.height()};
}

// Desktops with a top bar (GNOME) keep the tray at its right end; a bottom panel (KDE, Xfce,
// Cinnamon) at its right end too; a vertical panel at its bottom end.
QPoint popoverPositionInCorner(const QSize& size, const QRect& available, const QRect& screen) {
    const bool panelAtTop = available.top() > screen.top();
    const bool panelAtBottom = available.bottom() < screen.bottom();
    const bool panelAtLeft = available.left() > screen.left();
    const int top = available.top() + kGap;
    const int bottom = available.bottom() + 1 - kGap - size.height();
    const int left = available.left() + kGap;
    const int right = available.right() + 1 - kGap - size.width();
    if (panelAtTop) return {right, top};
    if (panelAtBottom) return {right, bottom};
    if (panelAtLeft) return {left, bottom};
    if (available.right() < screen.right()) return {right, bottom};
    return {right, top};
}

}  // namespace corvane::shell
