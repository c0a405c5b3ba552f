#include "Corvane/app/RunApplication.h"

#include "Corvane/app/InstallServices.h"
#include "Corvane/resources/Resources.h"
#include "Corvane/shell/AppDelegate.h"
#include "Corvane/shell/ApplicationWindows.h"
#include "Corvane/shell/GlobalHotkeysSetup.h"
#include "Corvane/shell/SingleInstanceChannel.h"
#include "Corvane/shell/StandardEditingShortcuts.h"
#include "TextRecognitionSupport/cache/ApplicationRestart.h"
#include "platform/desktop/AutostartLoginItem.h"
#include "platform/desktop/FeedUpdater.h"

#include <QApplication>
#include <QIcon>

#include <filesystem>

namespace corvane::app {
namespace {

// Requests that come before the shell exists find nothing ready and are dropped, as a
// click before start-up is.
void serveLaunchRequests(shell::SingleInstanceChannel& channel, shell::AppDelegate* const& delegate) {
    channel.listen([&delegate](const shell::LaunchRequest& request) {
        if (delegate == nullptr) return;
        // One import runs at a time, so of several files only the first is read.
        if (request.files.empty()) delegate->applicationShouldHandleReopen();
        else delegate->openHandedFile(request.files.front());
    });
}

}  // namespace

int runApplication(QApplication& application, bool relaunched) {
    application.setQuitOnLastWindowClosed(false);
    QApplication::setApplicationName(QStringLiteral("corvane"));
    QApplication::setApplicationDisplayName(QStringLiteral("Corvane"));
    QGuiApplication::setDesktopFileName(QStringLiteral("corvane"));
    installEventLoopServices();
    shell::StandardEditingShortcuts::install(application);

    // Asked and taken at once, so that a launch right after this one finds it listening.
    shell::SingleInstanceChannel channel;
    shell::AppDelegate* delegate = nullptr;
    const auto request = shell::LaunchRequest::fromArguments(QApplication::arguments(), std::filesystem::current_path());
    if (!relaunched) {
        if (channel.handToRunningInstance(request)) return 0;
        serveLaunchRequests(channel, delegate);
    }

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
    });
    delegate = &appDelegate;
    if (relaunched) {
        // The instance that relaunched this one has quit once start-up completes.
        appDelegate.setOnStartupCompleted([&channel, &delegate] { serveLaunchRequests(channel, delegate); });
    } else if (!request.files.empty()) {
        appDelegate.setOnStartupCompleted([&appDelegate, file = request.files.front()] { appDelegate.openHandedFile(file); });
    }
    appDelegate.applicationDidFinishLaunching();
    updater->startAutomaticChecks();
    const int status = QApplication::exec();
    delegate = nullptr;
    return status;
}

}  // namespace corvane::app
