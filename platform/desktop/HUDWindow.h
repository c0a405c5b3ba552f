#pragma once

#include <QWidget>

namespace platform::desktop {

// The window of a HUD: a frameless, translucent tool window above other windows that is
// never activated nor given the keyboard focus, so the window the user pastes into keeps it. It takes the size of its
// content, closes when clicked and is deleted once closed.
class HUDWindow final : public QWidget {
    Q_OBJECT
public:
    // Takes ownership of the content. Placed at the centre of the main screen when there is one.
    explicit HUDWindow(QWidget* content);

    QWidget* content() const { return content_; }

    // Lets clicks through to the windows below instead of closing the HUD (the progress HUD).
    // Call before the window is shown.
    void setIgnoresMouseEvents(bool ignores);
    bool ignoresMouseEvents() const { return testAttribute(Qt::WA_TransparentForMouseEvents); }

protected:
    void mousePressEvent(QMouseEvent* event) override;

private:
    QWidget* content_;
};

}  // namespace platform::desktop
