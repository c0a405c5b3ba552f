/*
 * Opens web addresses through Qt and settings pages through whichever desktop settings program is
 * installed. A settings address is first reduced to one of two panes, then a program is chosen
 * from a fixed table, by the running desktop first and by table order after that, and launched
 * with the page that suits the pane. Executables are found through a lookup function given at
 * construction, so the choice depends on that function, the environment and the table. When any
 * step fails, the outcome is logged and the caller is told nothing.
 */
#include "platform/desktop/DesktopWorkspace.h"

#include "platform/foundation/Error.h"
#include "platform/foundation/ExecutableSearch.h"
#include "platform/foundation/Log.h"
#include "platform/foundation/ProcessLauncher.h"

#include <QDesktopServices>
#include <QStringList>

#include <string>
#include <utility>
#include <vector>

namespace platform::desktop {
namespace {

enum class PrivacyPane { screenCapture, accessibility };

// Only the end of the address is compared, with case respected; whatever stands before the
// question mark is ignored.
std::optional<PrivacyPane> privacyPaneOf(const QString& address) {
    if (address.endsWith(QLatin1String("?Privacy_ScreenCapture"))) return PrivacyPane::screenCapture;
    if (address.endsWith(QLatin1String("?Privacy_Accessibility"))) return PrivacyPane::accessibility;
    return std::nullopt;
}

struct SettingsProgram {
    const char* desktop;  // as XDG_CURRENT_DESKTOP names it
    const char* executable;
    // The page that comes closest to each pane; none: the program's start page.
    const char* screenCapturePage;
    const char* accessibilityPage;
};

// In the order tried when the running desktop is none of these. Plasma's and Xfce's settings
// programs take no page for privacy or accessibility, so they open on their start page.
constexpr SettingsProgram settingsPrograms[] = {
    {"GNOME", "gnome-control-center", "privacy", "universal-access"},
    {"KDE", "systemsettings", nullptr, nullptr},
    {"XFCE", "xfce4-settings-manager", nullptr, nullptr},
};

std::vector<std::string> argumentsFor(const SettingsProgram& program, PrivacyPane pane) {
    const char* page = pane == PrivacyPane::screenCapture ? program.screenCapturePage : program.accessibilityPage;
    // No page means no arguments at all, which opens the start page.
    if (page == nullptr) return {};
    return {page};
}

struct InstalledProgram {
    // Points into the constant table, so it stays valid for the life of the process.
    const SettingsProgram* program;
    std::filesystem::path executable;
};

using ExecutableLookup = DesktopWorkspace::ExecutableLookup;

std::optional<InstalledProgram> installed(const SettingsProgram& program, const ExecutableLookup& findExecutable) {
    if (auto executable = findExecutable(program.executable)) return InstalledProgram{&program, std::move(*executable)};
    return std::nullopt;
}

// XDG_CURRENT_DESKTOP lists the desktop and those it derives from ("ubuntu:GNOME"), the
// most specific first.
std::optional<InstalledProgram> runningDesktopsProgram(const ExecutableLookup& findExecutable) {
    // An unset variable yields an empty list, which leaves the choice to the table order.
    const QStringList desktops = qEnvironmentVariable("XDG_CURRENT_DESKTOP").split(u':', Qt::SkipEmptyParts);
    for (const QString& desktop : desktops) {
        for (const auto& program : settingsPrograms) {
            if (desktop.compare(QLatin1String(program.desktop), Qt::CaseInsensitive) != 0) continue;
            // A desktop whose program is not installed does not end the search. With
            // "ubuntu:GNOME", "ubuntu" matches no row, "GNOME" matches the first, and if
            // gnome-control-center is not found the result is none.
            if (auto found = installed(program, findExecutable)) return found;
        }
    }
    return std::nullopt;
}

std::optional<InstalledProgram> settingsProgram(const ExecutableLookup& findExecutable) {
    if (auto found = runningDesktopsProgram(findExecutable)) return found;
    // On a desktop outside the table with only systemsettings installed, the GNOME row fails and
    // the KDE row is taken.
    for (const auto& program : settingsPrograms) {
        if (auto found = installed(program, findExecutable)) return found;
    }
    return std::nullopt;
}

const Logger& log() {
    static const Logger logger = Logger::forCategory("Workspace");
    return logger;
}

}  // namespace

DesktopWorkspace::DesktopWorkspace(std::shared_ptr<platform::ProcessLauncher> processes,
                                   ExecutableLookup findExecutable)
    : processes_(std::move(processes)), findExecutable_(std::move(findExecutable)) {}

DesktopWorkspace::ExecutableLookup DesktopWorkspace::defaultExecutableLookup() {
    return [](std::string_view name) { return platform::findExecutableInPath(name); };
}

bool DesktopWorkspace::openURL(const QUrl& url) { return QDesktopServices::openUrl(url); }

void DesktopWorkspace::openSystemSettingsPane(const QString& address) {
    const auto pane = privacyPaneOf(address);
    if (!pane) {
        // The address comes from the caller, so it is logged as a private value.
        log().notice({"No settings page for the address ", privateValue(address.toStdString())});
        return;
    }
    const auto found = settingsProgram(findExecutable_);
    if (!found) {
        log().notice({"No desktop settings program is installed (gnome-control-center, systemsettings, "
                      "xfce4-settings-manager); the settings stay closed"});
        return;
    }
    try {
        processes_->launch(found->executable, argumentsFor(*found->program, *pane), {});
    } catch (const platform::Error& error) {
        log().error({"The settings program ", found->executable.string(), " could not start: ",
                     error.localizedDescription()});
    }
}

}  // namespace platform::desktop
