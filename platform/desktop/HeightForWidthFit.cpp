#include "platform/desktop/HeightForWidthFit.h"

#include <QEvent>
#include <QLayout>
#include <QScreen>
#include <QWidget>

#include <algorithm>

namespace platform::desktop {

HeightForWidthFit::HeightForWidthFit(QWidget& window) : QObject(&window), window_(window) {
    window_.installEventFilter(this);
}

void HeightForWidthFit::fit(QWidget& window, Width width) {
    QLayout* layout = window.layout();
    if (layout == nullptr) return;
    layout->activate();
    const QSize least = width == Width::preferred ? layout->totalSizeHint().expandedTo(layout->totalMinimumSize())
                                                  : layout->totalMinimumSize();
    // A window of a fixed width keeps it: its texts wrap at that width.
    const int wide = std::min(std::max(window.width(), least.width()), window.maximumWidth());
    int tall = std::max({window.height(), least.height(),
                         layout->hasHeightForWidth() ? layout->totalHeightForWidth(wide) : 0});
    // No taller than the screen's room for it, frame included: the lower part of a taller
    // window is out of reach. A content that needs more scrolls (FittingScrollArea).
    if (const QScreen* screen = window.screen()) {
        const int frame = window.frameGeometry().height() - window.height();
        tall = std::max(std::min(tall, screen->availableGeometry().height() - frame), window.minimumHeight());
    }
    if (wide != window.width() || tall != window.height()) window.resize(wide, tall);
}

// A changed font or a changed content asks for a new layout; the window lays itself out
// only after the filter, so the layout is brought up to date here first. Texts whose least
// width is fixed smaller than they are (captions kept in a column) shrink into that width
// rather than widen an open window: after a font change the window takes its preferred
// width instead.
bool HeightForWidthFit::eventFilter(QObject* watched, QEvent* event) {
    if (watched == &window_) {
        switch (event->type()) {
            case QEvent::FontChange:
            case QEvent::ApplicationFontChange:
                fontChanged_ = true;
                break;
            case QEvent::LayoutRequest:
            case QEvent::Show:
                fit(window_, fontChanged_ ? Width::preferred : Width::least);
                fontChanged_ = false;
                break;
            // The window's frame is known only once the window manager has placed it.
            case QEvent::Move:
                if (window_.isVisible()) fit(window_);
                break;
            default:
                break;
        }
    }
    return QObject::eventFilter(watched, event);
}

}  // namespace platform::desktop
