#include "platform/desktop/RootWindowScreenAccess.h"

#include <QGuiApplication>
#include <QPixmap>
#include <QScreen>

namespace platform::desktop {

bool RootWindowScreenAccess::canCaptureScreen() const {
    QScreen* screen = QGuiApplication::primaryScreen();
    if (screen == nullptr) return false;
    // Window 0 is the whole screen; its top-left pixel exists on every layout.
    return !screen->grabWindow(0, 0, 0, 1, 1).isNull();
}

}  // namespace platform::desktop
