/*
 * Builds the panel's widgets on the first call of view(): loadView makes the card, then
 * viewDidLoad puts the tinted widget and the text into it. Both take their values from the options
 * at that moment, so a later change does not reach widgets already built. The shown card and its
 * contents belong to the widget tree and are only watched through QPointer, while the spare card
 * and the menu button belong to the controller.
 */
#include "Corvane/shell/translation/TranslationViewController.h"

#include "Corvane/shell/translation/TranslationVisualEffectView.h"

#include <QLabel>
#include <QToolButton>
#include <QVBoxLayout>

#include <cmath>
#include <stdexcept>

namespace corvane::shell {
namespace {

// Room around the text; the right side keeps space for a menu button.
constexpr QMargins kTextMargins(24, 24, 58, 24);
// A Mac point is a device-independent pixel, so the 15-point text is 15 pixels high here.
constexpr int kTextPixelSize = 15;

QWidget* makeColoredView(double cornerRadius) {
    auto* view = new QWidget;
    // The style sheet selects by this name, which keeps the background and radius off the label
    // inside.
    view->setObjectName(QStringLiteral("coloredView"));
    view->setAttribute(Qt::WA_StyledBackground);
    view->setStyleSheet(QStringLiteral("#coloredView { background-color: %1; border-radius: %2px; }")
                            .arg(TranslationViewController::tint().name(QColor::HexArgb))
                            .arg(cornerRadius));
    return view;
}

QLabel* makeTextField(const QString& text) {
    auto* label = new QLabel(text);
    label->setWordWrap(true);
    label->setTextInteractionFlags(Qt::NoTextInteraction);
    label->setAttribute(Qt::WA_TranslucentBackground);
    QFont font = label->font();
    font.setPixelSize(kTextPixelSize);
    label->setFont(font);
    return label;
}

std::unique_ptr<QToolButton> makeMenuButton() {
    auto button = std::make_unique<QToolButton>();
    button->setAutoRaise(true);
    button->setFixedSize(24, 24);
    button->setIcon(QIcon::fromTheme(QStringLiteral("view-more-symbolic")));
    button->setAccessibleDescription(QStringLiteral("More options"));
    return button;
}

// Rounds to the nearest pixel: 240.6 becomes 241, where a bare cast would give 240.
int points(double value) { return static_cast<int>(std::lround(value)); }

}  // namespace

TranslationViewController::TranslationViewController(QObject* parent) : QObject(parent) {}

TranslationViewController::~TranslationViewController() = default;

QColor TranslationViewController::tint() { return QColor::fromRgbF(0.64F, 0.72F, 1.0F, 0.54F); }

TranslationVisualEffectView* TranslationViewController::view() {
    // The pointer turns null when the card's owner deletes it, so the next call builds everything
    // anew.
    if (!view_) {
        loadView();
        viewDidLoad();
    }
    return view_;
}

const TranslationWindowOptions& TranslationViewController::loadedOptions() const {
    // Thrown before any card is made, so view_ stays null and view() can be called again once the
    // options are set.
    if (!options) throw std::logic_error("the floating panel's options must be set before its view loads");
    return *options;
}

std::unique_ptr<TranslationVisualEffectView> TranslationViewController::makeCard() const {
    const auto& shown = loadedOptions();
    auto card = std::make_unique<TranslationVisualEffectView>();
    card->translatedText = shown.text;
    card->setFixedSize(points(shown.width), points(shown.height));
    card->setCornerRadius(shown.cornerRadius);
    return card;
}

// The card leaves here without a parent, so it must be given an owner that deletes it.
void TranslationViewController::loadView() { view_ = makeCard().release(); }

void TranslationViewController::viewDidLoad() {
    const auto& shown = loadedOptions();
    visualEffectView_ = makeCard();
    coloredView_ = makeColoredView(shown.cornerRadius);
    translationTextField_ = makeTextField(shown.text);
    menuButton_ = makeMenuButton();

    auto* textLayout = new QVBoxLayout(coloredView_);
    // A card 400 wide leaves 400 - 24 - 58 = 318 pixels for the text to wrap in.
    textLayout->setContentsMargins(kTextMargins);
    textLayout->addWidget(translationTextField_);
    auto* cardLayout = new QVBoxLayout(view_);
    cardLayout->setContentsMargins(0, 0, 0, 0);
    cardLayout->addWidget(coloredView_);
}

}  // namespace corvane::shell
