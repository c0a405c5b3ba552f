#pragma once

#include <QString>
#include <QUrl>

namespace platform::desktop {

// Hands addresses to the programs the desktop chose for them. Never through a shell.
// Main thread.
class Workspace {
public:
    virtual ~Workspace() = default;

    // Opens `url` with the desktop's handler for its scheme; false when none took it.
    virtual bool openURL(const QUrl& url) = 0;

    // Opens the page of the desktop's settings program that comes closest to a privacy
    // pane address ("x-apple.systempreferences:…?Privacy_ScreenCapture" or
    // "…?Privacy_Accessibility"), without waiting for it. Where no settings program is
    // installed, says so in the log and does nothing.
    virtual void openSystemSettingsPane(const QString& address) = 0;
};

}  // namespace platform::desktop
