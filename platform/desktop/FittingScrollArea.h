#pragma once

#include <QScrollArea>

namespace platform::desktop {

// A scroll area that asks for the room its content asks for, as though it were not there,
// and scrolls only where its window cannot give it that room: a content taller than the
// screen (a large desktop font on a small screen) scrolls in a window the screen holds
// (see HeightForWidthFit). Its least height is a few lines, its least width the content's,
// with room for the scroll bar beside it while that is shown.
class FittingScrollArea final : public QScrollArea {
    Q_OBJECT
public:
    // Takes `content` over.
    explicit FittingScrollArea(QWidget* content, QWidget* parent = nullptr);

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;
    bool hasHeightForWidth() const override;
    int heightForWidth(int width) const override;
};

}  // namespace platform::desktop
