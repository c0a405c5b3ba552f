#pragma once

#include <QPoint>
#include <QWidget>

#include <optional>

namespace corvane::shell {

// The floating text panel's window: no title bar, no frame, no shadow, a clear background
// under its rounded card, kept above other windows. Unlike a tooltip it can become the
// active window, so its Copy button takes clicks and keys; the user moves it by dragging
// anywhere its content does not take the press itself.
class TranslationWindow : public QWidget {
    Q_OBJECT
public:
    explicit TranslationWindow(QWidget* parent = nullptr);

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    // Where in the window the drag took hold, while the window moves itself.
    std::optional<QPoint> dragOffset_;
};

}  // namespace corvane::shell
