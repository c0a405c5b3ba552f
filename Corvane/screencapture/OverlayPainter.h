#pragma once

#include <QImage>
#include <QRectF>
#include <QString>

#include <optional>

class QPainter;

namespace corvane::screencapture {

// What one screen's overlay shows, in the coordinates of its window.
struct OverlayScene {
    // The screen as it was grabbed, drawn over the whole window.
    QImage frozen;
    QRectF area;
    // The part of the selection on this screen, if any.
    std::optional<QRectF> selection;
    // The selection's size, and the box it is shown in (empty text: none).
    QString label;
    QRectF labelBox;
};

// The size of the box that shows `label`, in Qt's coordinates.
QSizeF labelBoxSize(const QString& label);

// Reads the system's font list and resolves the label's font, which the first label of a
// process would otherwise do (20 ms and more, fontconfig included). Any thread.
void loadLabelFont();

// The frozen screen, dimmed everywhere but on the selection, which gets a 1-pixel border
// just outside it (so every selected pixel stays in view as it will be saved), and the size
// label.
void paintOverlay(QPainter& painter, const OverlayScene& scene);

}  // namespace corvane::screencapture
