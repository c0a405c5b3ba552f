#pragma once

#include <QWidget>

namespace corvane::shell {

// A small framed panel that points at the tray icon, showing one piece of content. It takes
// no keyboard or pointer grab: it stays until its own button, the program or the user's
// window manager closes it. Main thread.
class MenubarPopover : public QWidget {
    Q_OBJECT
public:
    // Shows `content`, which the popover takes over.
    explicit MenubarPopover(QWidget* content, QWidget* parent = nullptr);

    QWidget* contentViewController() const { return content_; }
    bool isShown() const { return isVisible(); }

    // Shows the popover next to the tray icon at `icon`; an empty `icon` (the tray does not
    // say where it is) puts it in the screen's corner nearest the panel.
    void showRelativeTo(const QRect& icon);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QWidget* content_;
};

}  // namespace corvane::shell
