/*
 * Paints the rounded card and lays an overlay with a copy button over it while the pointer is
 * there. Enter builds a new overlay and leave removes it, both by way of removeHoverSubview, so
 * there is at most one current overlay. A click reads translatedText at that moment, so a text
 * changed under an open overlay is the one copied.
 */
#include "Corvane/shell/translation/TranslationVisualEffectView.h"

#include "platform/desktop/Desktop.h"
#include "platform/desktop/Pasteboard.h"

#include <QGridLayout>
#include <QPainter>
#include <QPainterPath>
#include <QPushButton>

namespace corvane::shell {
namespace {

// A heads-up display's dark glass; without a compositor it shows as solid dark grey.
const QColor kCardColor(28, 28, 30, 210);

QWidget* makeHoverSubview(QWidget& card) {
    auto* overlay = new QWidget(&card);
    overlay->setObjectName(QStringLiteral("hoverSubview"));
    // Without this a plain child widget does not paint the Window colour set below.
    overlay->setAutoFillBackground(true);
    QPalette palette = overlay->palette();
    palette.setColor(QPalette::Window, Qt::red);
    overlay->setPalette(palette);
    // Taken once: the overlay is in no layout and does not follow a later resize of the card.
    overlay->setGeometry(card.rect());
    auto* layout = new QGridLayout(overlay);
    layout->addWidget(new QPushButton(QStringLiteral("Copy"), overlay), 0, 0, Qt::AlignCenter);
    return overlay;
}

}  // namespace

TranslationVisualEffectView::TranslationVisualEffectView(QWidget* parent) : QWidget(parent) {}

void TranslationVisualEffectView::setCornerRadius(double radius) {
    cornerRadius_ = radius;
    update();
}

void TranslationVisualEffectView::copyButtonClicked() {
    const auto& pasteboard = platform::desktop::Desktop::services().pasteboard;
    pasteboard->clearContentsAndDeclareString();
    pasteboard->setString(translatedText);
}

// Enter and leave come in pairs, but an overlay left behind by a lost leave would cover the
// card for good: a new one replaces it.
void TranslationVisualEffectView::enterEvent(QEnterEvent* event) {
    removeHoverSubview();
    hoverSubview_ = makeHoverSubview(*this);
    connect(hoverSubview_->findChild<QPushButton*>(), &QPushButton::clicked, this,
            &TranslationVisualEffectView::copyButtonClicked);
    // A child added to a parent already on screen stays hidden until it is shown.
    hoverSubview_->show();
    QWidget::enterEvent(event);
}

void TranslationVisualEffectView::leaveEvent(QEvent* event) {
    removeHoverSubview();
    QWidget::leaveEvent(event);
}

void TranslationVisualEffectView::removeHoverSubview() {
    if (!hoverSubview_) return;
    hoverSubview_->hide();
    // Deletion waits for the event loop, as an event of the overlay or its button may still be in
    // progress. Hiding it and clearing the pointer take effect at once.
    hoverSubview_->deleteLater();
    hoverSubview_ = nullptr;
}

void TranslationVisualEffectView::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    QPainterPath card;
    card.addRoundedRect(QRectF(rect()), cornerRadius_, cornerRadius_);
    painter.fillPath(card, kCardColor);
}

}  // namespace corvane::shell
