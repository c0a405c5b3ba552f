/*
 * Fills a widget from its generated form and lets the close button close the MenubarPopover around
 * it; in a window of another kind the button does nothing.
 */
#include "Corvane/shell/MenubarNotificationController.h"

#include "Corvane/shell/MenubarPopover.h"
#include "ui_MenubarNotificationController.h"

namespace corvane::shell {

MenubarNotificationController::MenubarNotificationController(QWidget* parent)
    : QWidget(parent), ui_(std::make_unique<::Ui::MenubarNotificationController>()) {
    ui_->setupUi(this);
    connect(ui_->closeButton, &QPushButton::clicked, this, &MenubarNotificationController::closePopover);
}

// Defined here because deleting ui_ needs the complete Ui class.
MenubarNotificationController::~MenubarNotificationController() = default;

void MenubarNotificationController::closePopover() {
    if (auto* popover = qobject_cast<MenubarPopover*>(window())) popover->close();
}

}  // namespace corvane::shell
