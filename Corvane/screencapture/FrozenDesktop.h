#pragma once

#include <QImage>
#include <QRect>

#include <vector>

class QScreen;

namespace corvane::screencapture {

// One screen as it looked when the desktop was grabbed.
struct FrozenScreen {
    QScreen* screen = nullptr;
    // Where the screen lies in root-window pixels (device pixels, whatever Qt's scaling).
    QRect pixels;
    // Its picture, pixels.size() large, at a device pixel ratio of 1.
    QImage image;
};

// A picture of every screen, taken at one moment, addressed in root-window pixels. Screens
// may start anywhere (also at negative or non-zero origins) and leave gaps between them.
class FrozenDesktop {
public:
    // Grabs every screen Qt knows, now.
    static FrozenDesktop grab();

    const std::vector<FrozenScreen>& screens() const { return screens_; }

    // The smallest rectangle holding every screen.
    QRect bounds() const { return bounds_; }

    // Whether any screen shows a pixel of `rect`.
    bool touchesAScreen(const QRect& rect) const;

    // The pixels of `rect` as they were grabbed; pixels no screen shows are black. Where one
    // screen shows all of `rect`, as it does for nearly every selection, the picture reads
    // that screen's rows where they lie instead of copying them: it must not outlive this
    // desktop.
    QImage picture(const QRect& rect) const;

private:
    explicit FrozenDesktop(std::vector<FrozenScreen> screens);

    std::vector<FrozenScreen> screens_;
    QRect bounds_;
};

}  // namespace corvane::screencapture
