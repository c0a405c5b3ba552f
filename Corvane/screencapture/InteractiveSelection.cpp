#include "Corvane/screencapture/InteractiveSelection.h"

#include "Corvane/screencapture/FrozenDesktop.h"
#include "Corvane/screencapture/OverlayPainter.h"
#include "Corvane/screencapture/ScreenPixels.h"
#include "Corvane/screencapture/SelectionOverlay.h"
#include "Corvane/screencapture/SizeLabel.h"
#include "platform/foundation/StageTrace.h"

#include <QCoreApplication>
#include <QCursor>

namespace corvane::screencapture {
namespace {

qint64 sharedArea(const QRect& a, const QRect& b) {
    const QRect shared = a.intersected(b);
    return qint64{shared.width()} * shared.height();
}

}  // namespace

InteractiveSelection::InteractiveSelection(const FrozenDesktop& desktop) {
    for (const FrozenScreen& screen : desktop.screens()) {
        auto overlay = std::make_unique<SelectionOverlay>(screen);
        connect(overlay.get(), &SelectionOverlay::pressed, this, &InteractiveSelection::press);
        connect(overlay.get(), &SelectionOverlay::dragged, this, &InteractiveSelection::drag);
        connect(overlay.get(), &SelectionOverlay::released, this, &InteractiveSelection::release);
        connect(overlay.get(), &SelectionOverlay::cancelRequested, this, [this] { finish(std::nullopt); });
        overlays_.push_back(std::move(overlay));
    }
}

InteractiveSelection::~InteractiveSelection() = default;

std::optional<QRect> InteractiveSelection::run() {
    for (const auto& overlay : overlays_) overlay->show();
    activateOverlayUnderPointer();
    loop_.exec();
    for (const auto& overlay : overlays_) overlay->hide();
    // Hands the unmapping to the X server now: the file and the sound come next, and the
    // user should see the live screen again meanwhile.
    QCoreApplication::processEvents();
    platform::traceStage("screencapture.hidden");
    return selection_;
}

// Only the focused window sees Escape; the one under the pointer is where the user looks.
void InteractiveSelection::activateOverlayUnderPointer() {
    SelectionOverlay* chosen = overlays_.empty() ? nullptr : overlays_.front().get();
    for (const auto& overlay : overlays_) {
        if (overlay->geometry().contains(QCursor::pos(overlay->screen()))) chosen = overlay.get();
    }
    if (chosen == nullptr) return;
    chosen->raise();
    chosen->activateWindow();
    chosen->setFocus(Qt::ActiveWindowFocusReason);
}

void InteractiveSelection::press(QPoint pixel, Qt::MouseButton button) {
    if (button == Qt::RightButton) {
        finish(std::nullopt);
    } else if (button == Qt::LeftButton && !drag_.isActive()) {
        drag_.start(pixel);
        showSelection();
    }
}

void InteractiveSelection::drag(QPoint pixel) {
    if (!drag_.isActive()) return;
    drag_.moveTo(pixel);
    showSelection();
}

void InteractiveSelection::release(QPoint pixel, Qt::MouseButton button) {
    if (button != Qt::LeftButton || !drag_.isActive()) return;
    platform::traceStage("screencapture.released");
    drag_.moveTo(pixel);
    finish(drag_.selection());
}

// The first ending counts: events already queued may still arrive before the loop returns.
void InteractiveSelection::finish(std::optional<QRect> selection) {
    if (finished_) return;
    finished_ = true;
    selection_ = selection;
    loop_.quit();
}

void InteractiveSelection::showSelection() {
    const std::optional<QRect> selection = drag_.selection();
    SelectionView view{selection, QString(), QRectF()};
    if (selection) {
        const FrozenScreen& screen = labelScreen(*selection);
        view.label = sizeLabelText(selection->size());
        view.labelBox =
            placeSizeLabel(QRectF(*selection), labelBoxSize(view.label) * screenScale(screen), QRectF(screen.pixels));
    }
    for (const auto& overlay : overlays_) overlay->setSelection(view);
}

// The label hangs from the selection's lower left corner, so it is fitted into the screen
// that shows that corner; in a gap between screens, into the one that shows most of it.
const FrozenScreen& InteractiveSelection::labelScreen(const QRect& selection) const {
    const FrozenScreen* chosen = &overlays_.front()->frozenScreen();
    qint64 largest = -1;
    for (const auto& overlay : overlays_) {
        const FrozenScreen& screen = overlay->frozenScreen();
        if (screen.pixels.contains(selection.bottomLeft())) return screen;
        const qint64 area = sharedArea(selection, screen.pixels);
        if (area > largest) {
            largest = area;
            chosen = &screen;
        }
    }
    return *chosen;
}

}  // namespace corvane::screencapture
