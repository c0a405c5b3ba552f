#include "platform/desktop/FittingScrollArea.h"

#include <QScrollBar>

#include <algorithm>

namespace platform::desktop {
namespace {

// The lines of text the area keeps in view however short its window is made.
constexpr int kLeastLines = 4;

}  // namespace

FittingScrollArea::FittingScrollArea(QWidget* content, QWidget* parent) : QScrollArea(parent) {
    setFrameShape(QFrame::NoFrame);
    setWidgetResizable(true);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setWidget(content);
    // The area itself shows no focus: Tab goes to the content's controls, and the area
    // scrolls to the one Tab reaches.
    setFocusPolicy(Qt::NoFocus);
    // The content keeps its least width beside the scroll bar only while the bar is there.
    connect(verticalScrollBar(), &QScrollBar::rangeChanged, this, [this] { updateGeometry(); });
}

QSize FittingScrollArea::sizeHint() const { return widget()->sizeHint(); }

QSize FittingScrollArea::minimumSizeHint() const {
    const QSize content = widget()->minimumSizeHint();
    const int bar = verticalScrollBar()->maximum() > 0 ? verticalScrollBar()->sizeHint().width() : 0;
    return {content.width() + bar,
            std::min(content.height(), kLeastLines * fontMetrics().height())};
}

bool FittingScrollArea::hasHeightForWidth() const { return widget()->hasHeightForWidth(); }

int FittingScrollArea::heightForWidth(int width) const { return widget()->heightForWidth(width); }

}  // namespace platform::desktop
