#pragma once

#include "Corvane/screencapture/FrozenDesktop.h"

#include <QRect>
#include <QString>
#include <QWidget>

#include <optional>

namespace corvane::screencapture {

// The selection as every overlay shows it, in root-window pixels.
struct SelectionView {
    std::optional<QRect> rect;
    // The selection's size and the box it goes in; each overlay draws the part of the box
    // on its screen.
    QString label;
    QRectF labelBox;

    friend bool operator==(const SelectionView&, const SelectionView&) = default;
};

// The borderless window over one screen during a selection: it shows the screen's frozen
// picture and the selection, and reports the pointer in root-window pixels. It never grabs
// the keyboard: another client's key grabs on the root window (Corvane's capture-mode
// shortcuts) must keep firing while it is up. It sees Escape because it takes the focus.
class SelectionOverlay : public QWidget {
    Q_OBJECT

public:
    explicit SelectionOverlay(const FrozenScreen& screen);

    void setSelection(const SelectionView& selection);

    const FrozenScreen& frozenScreen() const { return screen_; }

signals:
    void pressed(QPoint pixel, Qt::MouseButton button);
    void dragged(QPoint pixel);
    void released(QPoint pixel, Qt::MouseButton button);
    void cancelRequested();

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private:
    FrozenScreen screen_;
    SelectionView selection_;
};

}  // namespace corvane::screencapture
