#pragma once

#include "platform/desktop/HUDOptions.h"

#include <QList>
#include <QWidget>

class QLabel;

namespace platform::desktop {

class ProgressSpinner;
class VisualEffectView;

// The content of a HUD: a `width` × `height` view (larger where its texts need more room)
// holding the rounded background, and on it a vertical stack of, top to bottom, the spinner
// (with `showsProgress`), the emoji (when not empty), the main label (always, also when
// empty) and the wrapping detail line (when not empty).
class HUDViewController final : public QWidget {
    Q_OBJECT
public:
    explicit HUDViewController(HUDOptions options, QWidget* parent = nullptr);

    const HUDOptions& options() const { return options_; }
    VisualEffectView* transparentView() const { return transparentView_; }
    QWidget* stackView() const { return stackView_; }
    QLabel* labelView() const { return labelView_; }
    QLabel* emojiLabel() const { return emojiLabel_; }

    // The views in the stack, top to bottom.
    QList<QWidget*> arrangedSubviews() const;

private:
    QLabel* makeLabel();
    VisualEffectView* makeEffectView();
    QWidget* makeStackView();
    QLabel* makeEmojiLabel();
    ProgressSpinner* makeSpinner();
    QLabel* makeDetailLabel();
    void pinStackView();

    HUDOptions options_;
    QLabel* labelView_ = nullptr;
    VisualEffectView* transparentView_ = nullptr;
    QWidget* stackView_ = nullptr;
    QLabel* emojiLabel_ = nullptr;
};

// The HUD's size where its content fits, else grown to hold the content with a little room
// around it: a wider desktop font than the sizes were drawn for still shows every letter.
QSize grownToFit(const QSize& size, const QSize& content);

// The stack's insets as far as its content leaves room for them: where the content does not
// fit inside the insets, each pair shrinks by the same amount on both sides so the content
// stays centred.
QMargins fittedInsets(const QMargins& insets, const QSize& content, const QSize& available);

}  // namespace platform::desktop
