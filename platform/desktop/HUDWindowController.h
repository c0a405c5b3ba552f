#pragma once

#include "platform/desktop/HUDOptions.h"
#include "platform/desktop/HUDWindow.h"
#include "platform/desktop/MainScreen.h"

#include <QPoint>
#include <QPointer>
#include <QRect>
#include <QSize>

#include <chrono>
#include <optional>

namespace platform::desktop {

// Makes the window of one HUD and places it: centred horizontally on the main screen, its
// bottom one tenth of the screen's height above the screen's bottom. The window lives on
// its own once shown; the controller only refers to it. A controller whose window is not
// on screen when the controller goes (never shown) deletes it.
class HUDWindowController {
public:
    explicit HUDWindowController(HUDOptions options, std::optional<QRect> mainScreen = mainScreenGeometry());
    ~HUDWindowController();
    HUDWindowController(const HUDWindowController&) = delete;
    HUDWindowController& operator=(const HUDWindowController&) = delete;

    const HUDOptions& options() const { return options_; }

    // Null once the window has closed.
    HUDWindow* window() const { return window_.data(); }

    // Shows the window in front without activating it and fades it out over `duration`
    // (ease in, ease out), then closes it. The fade starts at once.
    void show(std::chrono::milliseconds duration);

    // Closes the window now, if it is still open.
    void close();

    // Where a window of the given size stands on a screen of the given geometry (top-left
    // corner, virtual-desktop coordinates).
    static QPoint windowOrigin(const QRect& screen, const QSize& window);

private:
    HUDOptions options_;
    QPointer<HUDWindow> window_;
};

}  // namespace platform::desktop
