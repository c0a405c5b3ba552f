#include "Corvane/app/RunApplication.h"

#include "Corvane/app/InstallServices.h"
#include "Corvane/resources/Resources.h"
#include "Corvane/shell/app/AppDelegate.h"
#include "Corvane/shell/app/ApplicationWindows.h"
#include "Corvane/shell/controls/StandardEditingShortcuts.h"
#include "Corvane/shell/instance/SingleInstanceChannel.h"
#include "Corvane/shell/shortcuts/GlobalHotkeysSetup.h"
#include "TextRecognitionSupport/cache/ApplicationRestart.h"
#include "platform/desktop/AutostartLoginItem.h"
#include "platform/desktop/FeedUpdater.h"

#include <QApplication>
#include <QIcon>

namespace corvane::app {

int runApplication(QApplication& application, bool relaunched, shell::SingleInstanceChannel& channel,
                   const shell::LaunchRequest& request) {
    stopWorkAndBackEndsAtExit();
    application.setQuitOnLastWindowClosed(false);
    // The program's name titles its alerts and names it to the desktop. It is not set as the
    // display name too, which Qt would append to every window's title.
    QApplication::setApplicationName(QStringLiteral("Corvane"));
    QGuiApplication::setDesktopFileName(QStringLiteral("corvane"));
    installEventLoopServices();
    shell::StandardEditingShortcuts::install(application);

    shell::AppDelegate* delegate = nullptr;
    installSettingsAndBackEnds();
    const auto registration = ApplicationRestart::registerRunningInstance();
    resources::registerResources();
    const auto hotkeys = shell::makeGlobalHotkeys();
    const auto keyDownMonitor = shell::makeKeyDownMonitor();
    auto loginItem = platform::desktop::AutostartLoginItem::forRunningProgram();
    const auto updater = platform::desktop::FeedUpdater::forRunningProgram();
    const QIcon icon(QStringLiteral(":/Icon"));
    QApplication::setWindowIcon(icon);
    shell::AppDelegate appDelegate({
        .hotkeys = hotkeys.center.get(),
        .keyDownMonitor = keyDownMonitor,
        .windows = shell::makeApplicationWindows({
            .hotkeys = *hotkeys.center,
            .recorderServices = hotkeys.recorderServices,
            .keyDownMonitor = keyDownMonitor,
            .loginItem = loginItem,
            .updater = *updater,
            .statusItem = [&delegate]() -> shell::StatusItem* { return delegate ? &delegate->statusItem() : nullptr; },
        }),
        .loginItem = &loginItem,
        .icon = icon,
        .baseKeysym = hotkeys.recorderServices.baseKeysym,
    });
    delegate = &appDelegate;
    appDelegate.setOnStartupCompleted([&, relaunched] {
        const auto handler = [&appDelegate](const shell::LaunchRequest& handed) {
            return appDelegate.handleLaunchRequest(handed);
        };
        // The instance that relaunched this one may still be quitting.
        if (relaunched) channel.listenOnceFree(handler);
        else channel.listen(handler);
        if (request.file) appDelegate.openHandedFile(*request.file);
    });
    appDelegate.applicationDidFinishLaunching();
    updater->startAutomaticChecks();
    const int status = QApplication::exec();
    channel.stopListening();
    // Before the shell and the channel go: a reading still under way uses the one and,
    // until it has ended, this instance must keep the other's lock.
    stopWorkAndBackEnds(status);
    delegate = nullptr;
    return status;
}

}  // namespace corvane::app
