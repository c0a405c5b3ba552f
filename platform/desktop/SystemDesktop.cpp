/*
 * Fills a DesktopServices with the implementations used in a real desktop session and returns it
 * by value. One process launcher is shared: the workspace is built on it, and callers receive the
 * same object as a service of its own. Two members are functions instead of objects, so each call
 * makes a new speech synthesizer, and a quit is requested only when its function is called.
 */
#include "platform/desktop/Desktop.h"

#include "platform/desktop/CanberraSystemSounds.h"
#include "platform/desktop/DesktopWorkspace.h"
#include "platform/desktop/LogindSystemWake.h"
#include "platform/desktop/QtAlertPresenter.h"
#include "platform/desktop/QtPasteboard.h"
#include "platform/desktop/QtSpeechSynthesizer.h"
#include "platform/desktop/RootWindowScreenAccess.h"
#include "platform/foundation/PosixProcessLauncher.h"

#include <QCoreApplication>
#include <QMetaObject>

namespace platform::desktop {

DesktopServices systemDesktopServices() {
    auto processes = std::make_shared<PosixProcessLauncher>();
    DesktopServices services;
    services.pasteboard = std::make_shared<QtPasteboard>();
    services.workspace = std::make_shared<DesktopWorkspace>(processes);
    services.alerts = std::make_shared<QtAlertPresenter>();
    services.screenAccess = std::make_shared<RootWindowScreenAccess>();
    services.processes = processes;
    services.wake = std::make_shared<LogindSystemWake>();
    services.sounds = std::make_shared<CanberraSystemSounds>();
    services.makeSpeechSynthesizer = [] { return std::make_shared<QtSpeechSynthesizer>(); };
    // Queued, so the caller finishes what it is doing (its alert, its log entry) first.
    services.terminateApplication = [] {
        // There is no instance before the application is made or after it is destroyed; the
        // request then does nothing.
        if (auto* application = QCoreApplication::instance()) {
            QMetaObject::invokeMethod(application, &QCoreApplication::quit, Qt::QueuedConnection);
        }
    };
    return services;
}

}  // namespace platform::desktop
