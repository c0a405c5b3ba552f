/*
 * Fills the popover's form with a hint on how to capture and lets its button close the popover
 * around it.
 */
#include "Corvane/shell/tray/MenubarNotificationController.h"

#include "Corvane/shell/tray/MenubarPopover.h"
#include "ui_MenubarNotificationController.h"

namespace corvane::shell {

MenubarNotificationController::MenubarNotificationController(QWidget* parent)
    : QWidget(parent), ui_(std::make_unique<::Ui::MenubarNotificationController>()) {
    ui_->setupUi(this);
    connect(ui_->closeButton, &QPushButton::clicked, this, &MenubarNotificationController::closePopover);
}

MenubarNotificationController::~MenubarNotificationController() = default;

void MenubarNotificationController::showCaptureShortcut(const std::optional<QString>& keys) {
    // With keys "Ctrl+Shift+2" the hint ends "or press Ctrl+Shift+2 to capture text."; without
    // keys it offers the right click instead.
    ui_->hintLabel->setText(keys ? tr("This icon is Corvane. Click it for the menu, or press %1 to capture text.")
                                       .arg(*keys)
                                 : tr("This icon is Corvane. Click it for the menu, or right-click it to capture "
                                      "text. No capture shortcut is set: Change Shortcut… in the menu sets one."));
}

void MenubarNotificationController::closePopover() {
    // window() is the outermost widget around this one. If that is not a popover the cast gives
    // null and nothing happens.
    if (auto* popover = qobject_cast<MenubarPopover*>(window())) popover->close();
}

}  // namespace corvane::shell
