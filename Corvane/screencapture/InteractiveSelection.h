#pragma once

#include "Corvane/screencapture/SelectionDrag.h"

#include <QEventLoop>
#include <QObject>
#include <QRect>

#include <memory>
#include <optional>
#include <vector>

namespace corvane::screencapture {

class FrozenDesktop;
class SelectionOverlay;
struct FrozenScreen;

// Lets the user drag a rectangle over the frozen desktop, one overlay per screen; the drag
// is tracked in root-window pixels, so it may run across screens. A left-button drag
// selects (SelectionDrag); Escape, the right button, and a click without a drag cancel.
class InteractiveSelection : public QObject {
    Q_OBJECT

public:
    explicit InteractiveSelection(const FrozenDesktop& desktop);
    ~InteractiveSelection() override;

    // Shows the overlays, waits for the user and hides them again. The selected rectangle
    // in root-window pixels, or absent when the user cancelled.
    std::optional<QRect> run();

private:
    void press(QPoint pixel, Qt::MouseButton button);
    void drag(QPoint pixel);
    void release(QPoint pixel, Qt::MouseButton button);
    void finish(std::optional<QRect> selection);
    void showSelection();
    const FrozenScreen& labelScreen(const QRect& selection) const;
    void activateOverlayUnderPointer();

    std::vector<std::unique_ptr<SelectionOverlay>> overlays_;
    SelectionDrag drag_;
    std::optional<QRect> selection_;
    bool finished_ = false;
    QEventLoop loop_;
};

}  // namespace corvane::screencapture
