#pragma once

#include <QWidget>

#include <memory>
#include <optional>

namespace Ui {
class MenubarNotificationController;
}

namespace corvane::shell {

// What the popover under the tray icon says after the welcome window closes: where the
// program lives and how to capture, with a button that closes the popover.
class MenubarNotificationController : public QWidget {
    Q_OBJECT
public:
    explicit MenubarNotificationController(QWidget* parent = nullptr);
    ~MenubarNotificationController() override;

    // Tells how to capture: press `keys` (the capture shortcut in the desktop's notation), or,
    // with none, that no capture shortcut is set and where to set one.
    void showCaptureShortcut(const std::optional<QString>& keys);

public slots:
    // Closes the popover showing this content, if it is in one.
    void closePopover();

private:
    std::unique_ptr<::Ui::MenubarNotificationController> ui_;
};

}  // namespace corvane::shell
