#include "Corvane/shell/tray/StatusItem.h"

#include "Corvane/pipeline/settings/DefaultsKey.h"

#include <QCursor>
#include <QGuiApplication>
#include <QMenu>
#include <QScreen>
#include <QSystemTrayIcon>

namespace corvane::shell {
namespace {

const pipeline::DefaultsKey<bool>& isStatusItemVisible() {
    static const pipeline::DefaultsKey<bool> key("isStatusItemVisible", true);
    return key;
}

// The icon as a disabled button looks: every size the icon offers, in its disabled mode.
QIcon greyed(const QIcon& icon) {
    QIcon disabled;
    auto sizes = icon.availableSizes();
    if (sizes.isEmpty()) sizes = {QSize(64, 64)};
    for (const auto& size : sizes) disabled.addPixmap(icon.pixmap(size, QIcon::Disabled));
    return disabled;
}

}  // namespace

StatusItem::StatusItem(const QIcon& icon, QObject* parent)
    : QObject(parent), tray_(new QSystemTrayIcon(icon, this)), icon_(icon) {
    tray_->setToolTip(QStringLiteral("Corvane"));
    connect(tray_, &QSystemTrayIcon::activated, this,
            [this](QSystemTrayIcon::ActivationReason reason) { handleActivation(reason); });
}

StatusItem::~StatusItem() = default;

void StatusItem::setEnabled(bool enabled) {
    enabled_ = enabled;
    showIcon();
}

void StatusItem::showIcon() { tray_->setIcon(enabled_ ? icon_ : greyed(icon_)); }

bool StatusItem::isVisible() const { return tray_->isVisible(); }

void StatusItem::setVisible(bool visible) {
    tray_->setVisible(visible);
    isStatusItemVisible().set(visible);
    emit visibilityChanged(visible);
}

void StatusItem::restoreVisibility() { tray_->setVisible(isStatusItemVisible().value()); }

QRect StatusItem::iconGeometry() const { return tray_->geometry(); }

bool StatusItem::isTrayAvailable() { return QSystemTrayIcon::isSystemTrayAvailable(); }

// Trigger is the left button, Context the right one; a double click has already sent a
// Trigger for its first press, and the middle button means nothing here.
void StatusItem::handleActivation(int reason) {
    if (!enabled_ || !clickHandler_) return;
    if (reason == QSystemTrayIcon::Trigger) clickHandler_(Click::left);
    if (reason == QSystemTrayIcon::Context) clickHandler_(Click::right);
}

// An XEmbed tray reports where the icon is; a StatusNotifierItem host does not, and then
// the click was just made where the pointer is.
void StatusItem::popUpMenu(QMenu* menu) {
    attachedMenu_ = menu;
    connect(menu, &QMenu::aboutToHide, this, [this, menu] {
        if (attachedMenu_ == menu) attachedMenu_ = nullptr;
    }, Qt::SingleShotConnection);
    const QRect icon = tray_->geometry();
    if (!icon.isValid()) {
        menu->popup(QCursor::pos());
        return;
    }
    // Below the icon when there is room, else above it (a tray at the bottom of the screen).
    const QScreen* screen = QGuiApplication::screenAt(icon.center());
    const int menuHeight = menu->sizeHint().height();
    const bool roomBelow = screen == nullptr || icon.bottom() + menuHeight <= screen->geometry().bottom();
    menu->popup(roomBelow ? icon.bottomLeft() + QPoint(0, 1) : icon.topLeft() - QPoint(0, menuHeight));
}

}  // namespace corvane::shell
