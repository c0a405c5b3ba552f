#pragma once

#include <QWidget>

namespace platform::desktop {

// The window of a HUD: a frameless, translucent tool window above other windows that is
// never activated nor given the keyboard focus, so the window the user pastes into keeps it. It takes the size of its
// content, closes when clicked and is deleted once closed. Where the desktop does not compose
// windows (an X11 desktop without a compositing manager), a translucent corner would show
// black: there the window is opaque and shaped to its content's rounded rectangle instead,
// so the corners show what lies beneath.
class HUDWindow final : public QWidget {
    Q_OBJECT
public:
    // Takes ownership of the content, whose rounded corners have `cornerRadius`. Placed at
    // the centre of the main screen when there is one.
    explicit HUDWindow(QWidget* content, qreal cornerRadius = 0);

    QWidget* content() const { return content_; }

    // Lets clicks through to the windows below instead of closing the HUD (the progress HUD).
    // Call before the window is shown.
    void setIgnoresMouseEvents(bool ignores);
    bool ignoresMouseEvents() const { return testAttribute(Qt::WA_TransparentForMouseEvents); }

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void shapeToCorners();

    QWidget* content_;
    qreal cornerRadius_;
    bool shaped_;
};

}  // namespace platform::desktop
