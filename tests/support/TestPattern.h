#pragma once

#include <QRect>
#include <QRgb>

#include <vector>

namespace corvane::test {

// The colour of every root-window pixel the pattern windows cover, a function of its
// position: neighbours always differ, so a capture one pixel off, or from the wrong place,
// shows.
inline QRgb patternPixel(int x, int y) { return qRgb((x * 7) & 0xff, (y * 11) & 0xff, ((x + y) * 3) & 0xff); }

// Where the pattern program puts its windows, in root-window pixels, with the monitors at
// 0,0 800x900 and 800,0 800x900: one on the second monitor (non-zero origin), one across the
// monitors' border, one in each corner of the root window.
inline const std::vector<QRect>& patternWindows() {
    static const std::vector<QRect> windows{QRect(900, 120, 240, 160), QRect(700, 500, 240, 160), QRect(0, 0, 120, 120),
                                            QRect(1480, 780, 120, 120)};
    return windows;
}

}  // namespace corvane::test
