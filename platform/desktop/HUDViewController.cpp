/*
 * Builds the widget tree of a HUD once, in the constructor: the background fills this widget, the
 * stack lies on the background, and the texts and spinner go into the stack. The background must
 * exist before the stack, which is its child, and pinStackView() comes last because it measures
 * what the stack holds. It then fixes the final size and trims the insets to the room that is
 * left. Later changes to a text are not measured again.
 */
#include "platform/desktop/HUDViewController.h"

#include "platform/desktop/ProgressSpinner.h"
#include "platform/desktop/VisualEffectView.h"

#include <QLabel>
#include <QVBoxLayout>

#include <algorithm>
#include <utility>

namespace platform::desktop {
namespace {

constexpr int kStackSpacing = 10;
constexpr int kSpinnerSide = 24;
// Sizes in device-independent pixels, the unit of the original's points.
constexpr int kLabelPixelSize = 20;
constexpr int kEmojiPixelSize = 50;
constexpr int kDetailPixelSize = 13;
// The least room kept between a text and the rounded edge of a HUD that had to grow for it.
constexpr int kLeastInset = 20;

QLabel* makeCentredLabel(const QString& text, int pixelSize, QWidget* parent) {
    auto* label = new QLabel(text, parent);
    label->setAlignment(Qt::AlignCenter);
    // Plain text keeps Qt from reading markup in a text that looks like HTML; it is shown as
    // written.
    label->setTextFormat(Qt::PlainText);
    QFont font = label->font();
    font.setPixelSize(pixelSize);
    label->setFont(font);
    return label;
}

// Returns both values unchanged if they fit in the room, else limits them to about half of it
// each. For 30 and 30 in a room of 41, half is 20, so the first becomes 20 and the second 21. A
// negative room counts as 0 and gives 0 and 0.
std::pair<int, int> fittedPair(int first, int second, int room) {
    room = std::max(0, room);
    if (first + second <= room) return {first, second};
    const int half = room / 2;
    const int shrunkFirst = std::min(first, half);
    return {shrunkFirst, std::min(second, room - shrunkFirst)};
}

}  // namespace

// Width and height grow independently: content of 180 × 60 in a size of 200 × 200 needs 220 × 100
// with its inset of 20 on each side, so the result is 220 × 200.
QSize grownToFit(const QSize& size, const QSize& content) {
    return size.expandedTo(content.grownBy(QMargins(kLeastInset, kLeastInset, kLeastInset, kLeastInset)));
}

// With insets of 20 all round and content of 190 × 100 in 200 × 200, left and right shrink to 5
// each, while top and bottom keep their 20.
QMargins fittedInsets(const QMargins& insets, const QSize& content, const QSize& available) {
    auto [left, right] = fittedPair(insets.left(), insets.right(), available.width() - content.width());
    auto [top, bottom] = fittedPair(insets.top(), insets.bottom(), available.height() - content.height());
    return {left, top, right, bottom};
}

HUDViewController::HUDViewController(HUDOptions options, QWidget* parent)
    : QWidget(parent), options_(std::move(options)) {
    setFixedSize(options_.width, options_.height);
    labelView_ = makeLabel();
    transparentView_ = makeEffectView();
    stackView_ = makeStackView();
    // Made even when there is no emoji, so that emojiLabel() does not return null.
    emojiLabel_ = makeEmojiLabel();

    auto* stack = qobject_cast<QVBoxLayout*>(stackView_->layout());
    if (options_.showsProgress) stack->addWidget(makeSpinner(), 0, Qt::AlignHCenter);
    if (!options_.emojiText.isEmpty()) stack->addWidget(emojiLabel_);
    // Adding the label to the layout also moves it from this widget to the stack view as its
    // parent.
    stack->addWidget(labelView_);
    if (!options_.detailText.isEmpty()) stack->addWidget(makeDetailLabel());
    // Views left out of the stack stay hidden children.
    emojiLabel_->setVisible(!options_.emojiText.isEmpty());

    auto* content = new QVBoxLayout(this);
    content->setContentsMargins(0, 0, 0, 0);
    content->addWidget(transparentView_);
    pinStackView();
}

QList<QWidget*> HUDViewController::arrangedSubviews() const {
    QList<QWidget*> views;
    auto* stack = stackView_->layout();
    for (int index = 0; index < stack->count(); ++index) {
        // Layout items that hold no widget, such as spacers, give null and are skipped.
        if (auto* view = stack->itemAt(index)->widget()) views.append(view);
    }
    return views;
}

QLabel* HUDViewController::makeLabel() {
    auto* label = makeCentredLabel(options_.labelText, kLabelPixelSize, this);
    QFont font = label->font();
    font.setWeight(QFont::Light);
    label->setFont(font);
    return label;
}

VisualEffectView* HUDViewController::makeEffectView() {
    auto* view = new VisualEffectView(options_.material, options_.radius, this);
    view->resize(options_.width, options_.height);
    return view;
}

QWidget* HUDViewController::makeStackView() {
    auto* view = new QWidget(transparentView_);
    auto* stack = new QVBoxLayout(view);
    stack->setSpacing(kStackSpacing);
    stack->setContentsMargins(options_.edgeInsets);
    stack->setAlignment(Qt::AlignCenter);
    return view;
}

// The emoji font comes first so that emoji are drawn in colour; the toggles' "ON" and
// "OFF" fall through to the desktop's own font.
QLabel* HUDViewController::makeEmojiLabel() {
    auto* label = makeCentredLabel(options_.emojiText, kEmojiPixelSize, this);
    QFont font = label->font();
    // setFamilies() replaces the whole list, so the previous family has to be named again as the
    // fallback.
    font.setFamilies({QStringLiteral("Noto Color Emoji"), font.family()});
    label->setFont(font);
    return label;
}

ProgressSpinner* HUDViewController::makeSpinner() {
    auto* spinner = new ProgressSpinner(stackView_);
    spinner->setFixedSize(kSpinnerSide, kSpinnerSide);
    spinner->startAnimation();
    return spinner;
}

QLabel* HUDViewController::makeDetailLabel() {
    auto* label = makeCentredLabel(options_.detailText, kDetailPixelSize, stackView_);
    label->setWordWrap(true);
    // Bounded by the width asked for, not the grown one, so a long detail wraps and adds height
    // instead of widening the HUD. Insets wider than the HUD give 0 rather than a negative width.
    label->setMaximumWidth(std::max(0, options_.width - options_.edgeInsets.left() - options_.edgeInsets.right()));
    QPalette palette = label->palette();
    palette.setColor(QPalette::WindowText, palette.color(QPalette::PlaceholderText));
    label->setPalette(palette);
    return label;
}

void HUDViewController::pinStackView() {
    auto* pin = new QVBoxLayout(transparentView_);
    pin->setContentsMargins(0, 0, 0, 0);
    pin->addWidget(stackView_);
    auto* stack = stackView_->layout();
    const QMargins insets = stack->contentsMargins();
    // The layout's size hint includes its margins; without taking them off, the insets would count
    // as content and could make the HUD grow.
    const QSize content = stack->sizeHint().shrunkBy(insets);
    setFixedSize(grownToFit(size(), content));
    // Done by hand because the layout has not run yet, and the background should have the grown
    // size at once.
    transparentView_->resize(size());
    // The insets start again from the options and are fitted to the final size, so this must
    // follow the resizing.
    stack->setContentsMargins(fittedInsets(options_.edgeInsets, content, size()));
}

}  // namespace platform::desktop
