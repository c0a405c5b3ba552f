/*
 * Keeps one panel window for the controller's lifetime and swaps the card shown inside it.
 */
#include "Corvane/shell/translation/TranslationWindowController.h"

#include "Corvane/shell/translation/TranslationViewController.h"
#include "Corvane/shell/translation/TranslationVisualEffectView.h"
#include "Corvane/shell/translation/TranslationWindow.h"

#include <QVBoxLayout>

namespace corvane::shell {

TranslationWindowController::TranslationWindowController(QObject* parent)
    : QObject(parent), window_(std::make_unique<TranslationWindow>()) {
    auto* layout = new QVBoxLayout(window_.get());
    layout->setContentsMargins(0, 0, 0, 0);
    // Ties the window to the card's size hint: it follows the card, and the user cannot resize it.
    layout->setSizeConstraint(QLayout::SetFixedSize);
}

// Defined here because the unique_ptr members need the complete classes to delete them.
TranslationWindowController::~TranslationWindowController() = default;

void TranslationWindowController::setContentViewController(std::unique_ptr<TranslationViewController> content) {
    // An old card is the window's child, so deleting it also takes it out of the layout before the
    // new one is added.
    for (auto* card : window_->findChildren<TranslationVisualEffectView*>(Qt::FindDirectChildrenOnly)) delete card;
    content_ = std::move(content);
    window_->layout()->addWidget(content_->view());
}

void TranslationWindowController::showWindow() {
    window_->show();
    window_->raise();
    window_->activateWindow();
}

}  // namespace corvane::shell
