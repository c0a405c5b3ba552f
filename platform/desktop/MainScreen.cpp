/*
 * Reads the primary screen's rectangle from Qt, after checking that the application object is a
 * GUI one, since a plain QCoreApplication has no screens.
 */
#include "platform/desktop/MainScreen.h"

#include <QGuiApplication>
#include <QScreen>

namespace platform::desktop {

std::optional<QRect> mainScreenGeometry() {
    if (qobject_cast<QGuiApplication*>(QCoreApplication::instance()) == nullptr) return std::nullopt;
    const QScreen* screen = QGuiApplication::primaryScreen();
    if (screen == nullptr) return std::nullopt;
    return screen->geometry();
}

}  // namespace platform::desktop
