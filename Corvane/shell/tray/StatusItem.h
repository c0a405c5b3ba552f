#pragma once

#include <QIcon>
#include <QMenu>
#include <QObject>
#include <QPointer>
#include <QRect>

#include <functional>

class QSystemTrayIcon;

namespace corvane::shell {

// The program's one icon in the desktop's tray (StatusNotifierItem where the desktop offers
// it, XEmbed otherwise), standing in for a status button: it has no context menu of its own;
// a left click and a right click reach the click handler, which may open a menu under the
// icon. A tray cannot disable its icon, so a disabled button is emulated: the icon is drawn
// greyed and clicks are dropped. Whether the icon is shown is remembered across runs, as the
// user decides it. Main thread.
class StatusItem final : public QObject {
    Q_OBJECT
public:
    enum class Click { left, right };
    using ClickHandler = std::function<void(Click)>;

    explicit StatusItem(const QIcon& icon, QObject* parent = nullptr);
    ~StatusItem() override;

    void setClickHandler(ClickHandler handler) { clickHandler_ = std::move(handler); }

    bool isEnabled() const { return enabled_; }
    void setEnabled(bool enabled);

    bool isVisible() const;
    // Shows or hides the icon and keeps that for the next start (the setting
    // "isStatusItemVisible"): an icon the user took away stays away until they bring it back.
    // Says so with visibilityChanged.
    void setVisible(bool visible);
    // Shows the icon, or keeps it hidden when it was hidden at the end of the last run.
    void restoreVisibility();

    // Where the icon is on screen; empty when the tray does not say (StatusNotifierItem hosts).
    QRect iconGeometry() const;

    // Whether the desktop has a tray to show the icon in right now.
    static bool isTrayAvailable();

    // Opens `menu` under the icon (at the pointer when the tray does not say where the icon
    // is). The menu counts as attached until it closes.
    void popUpMenu(QMenu* menu);
    QMenu* attachedMenu() const { return attachedMenu_.data(); }

signals:
    void visibilityChanged(bool visible);

private:
    void handleActivation(int reason);
    void showIcon();

    QSystemTrayIcon* tray_;
    QIcon icon_;
    bool enabled_ = true;
    ClickHandler clickHandler_;
    QPointer<QMenu> attachedMenu_;
};

}  // namespace corvane::shell
