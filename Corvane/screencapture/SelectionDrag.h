#pragma once

#include <QPoint>
#include <QRect>

#include <algorithm>
#include <optional>

namespace corvane::screencapture {

// The rectangle a drag spans, in root-window pixels: every pixel from the one where the
// button went down to the one under the pointer, both included, whichever way the pointer
// went; so a drag into a screen's corner takes its last row and column. A drag that ends
// where it began is a click and spans nothing.
class SelectionDrag {
public:
    void start(QPoint pixel) {
        anchor_ = pixel;
        pointer_ = pixel;
        active_ = true;
    }
    void moveTo(QPoint pixel) {
        if (active_) pointer_ = pixel;
    }
    bool isActive() const { return active_; }

    std::optional<QRect> selection() const {
        if (!active_ || anchor_ == pointer_) return std::nullopt;
        return QRect(QPoint(std::min(anchor_.x(), pointer_.x()), std::min(anchor_.y(), pointer_.y())),
                     QPoint(std::max(anchor_.x(), pointer_.x()), std::max(anchor_.y(), pointer_.y())));
    }

private:
    QPoint anchor_;
    QPoint pointer_;
    bool active_ = false;
};

}  // namespace corvane::screencapture
