/*
 * Checks which settings program DesktopWorkspace starts for a macOS style privacy address, and
 * that openURL goes through Qt's handler. Programs are small scripts in a temporary folder that
 * stands in for PATH, and the launcher records calls instead of starting anything. A test installs
 * programs, sets XDG_CURRENT_DESKTOP, opens an address and then compares the recorded launches and
 * the captured log entries. The environment has to be set before the address is opened, and it is
 * restored at the end of the scope.
 */
#include "platform/desktop/DesktopWorkspace.h"
#include "platform/foundation/ExecutableSearch.h"
#include "platform/foundation/Log.h"
#include "platform/foundation/PosixError.h"
#include "platform/foundation/ProcessLauncher.h"
#include "tests/support/TemporaryFolder.h"

#include <QDesktopServices>
#include <QList>
#include <QObject>
#include <QUrl>

#include <gtest/gtest.h>

#include <cerrno>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

namespace platform::desktop {
namespace {

using corvane::test::ScopedEnvironment;
using corvane::test::TemporaryFolder;
using corvane::test::writeFile;

const QString screenCapturePane =
    QStringLiteral("x-apple.systempreferences:com.apple.preference.security?Privacy_ScreenCapture");
const QString accessibilityPane =
    QStringLiteral("x-apple.systempreferences:com.apple.preference.security?Privacy_Accessibility");

struct Launch {
    std::filesystem::path executable;
    std::vector<std::string> arguments;
    bool operator==(const Launch&) const = default;
};

// GoogleTest finds this by the namespace of Launch and uses it in failure messages. The brackets
// make empty arguments and ones with spaces visible.
void PrintTo(const Launch& launch, std::ostream* out) {
    *out << launch.executable;
    for (const auto& argument : launch.arguments) *out << " [" << argument << "]";
}

class RecordingLauncher final : public ProcessLauncher {
public:
    void launch(const std::filesystem::path& executable, const std::vector<std::string>& arguments,
                ExitHandler) override {
        launches.push_back({executable, arguments});
        // The call is recorded before the error is thrown, so a test can still see the attempt.
        // Zero means success; any other value is the errno to fail with.
        if (failWith != 0) throwPosixError(failWith);
    }
    // Records the same way as launch. Neither handler is ever called, so code that waits for
    // output or for an exit would get none from this fake.
    void launchReadingOutput(const std::filesystem::path& executable, const std::vector<std::string>& arguments,
                             LineHandler, ExitHandler onExit) override {
        launch(executable, arguments, std::move(onExit));
    }

    std::vector<Launch> launches;
    int failWith = 0;
};

// A folder of fake programs, searched instead of PATH.
class DesktopWorkspaceTest : public ::testing::Test {
protected:
    // With executable false the file exists but lacks the permission to run, which the lookup must
    // treat as not installed.
    void install(const std::string& name, bool executable = true) {
        writeFile(programs_ / name, "#!/bin/sh\nexit 0\n");
        if (executable) std::filesystem::permissions(programs_ / name, std::filesystem::perms::owner_all);
    }

    // The lookup function holds a pointer to the fixture, so the workspace must not outlive the
    // test. The launcher is shared, so its records remain after a temporary workspace is gone.
    DesktopWorkspace workspace() {
        return DesktopWorkspace(launcher_, [this](std::string_view name) {
            return platform::findExecutable(name, programs_.path().string());
        });
    }

    // Adds the folder to a bare program name, because its path is known only while the test runs;
    // the table rows therefore hold names alone.
    Launch launchOf(const std::string& name, std::vector<std::string> arguments = {}) const {
        return {programs_ / name, std::move(arguments)};
    }

    // Entries of other categories are dropped, so unrelated logging cannot change the counts.
    std::vector<LogEntry> workspaceEntries() const {
        std::vector<LogEntry> entries;
        for (auto& entry : capture_.entries()) {
            if (entry.category == "Workspace") entries.push_back(entry);
        }
        return entries;
    }

    TemporaryFolder programs_;
    std::shared_ptr<RecordingLauncher> launcher_ = std::make_shared<RecordingLauncher>();
    LogCapture capture_;
};

struct PaneCase {
    std::string name;
    std::optional<std::string> desktop;  // XDG_CURRENT_DESKTOP; none: unset
    std::vector<std::string> installed;
    std::vector<std::string> notExecutable;
    QString address;
    std::optional<Launch> expected;  // the program's name and its arguments
};

void PrintTo(const PaneCase& pane, std::ostream* out) { *out << pane.name; }

// With all three installed, the choice depends on the desktop's name and not on what is available.
const std::vector<std::string> allThree{"gnome-control-center", "systemsettings", "xfce4-settings-manager"};

class SettingsPaneOn : public DesktopWorkspaceTest, public ::testing::WithParamInterface<PaneCase> {};

TEST_P(SettingsPaneOn, OpensTheNearestPageOfTheChosenProgram) {
    const auto& pane = GetParam();
    for (const auto& name : pane.installed) install(name);
    for (const auto& name : pane.notExecutable) install(name, false);
    ScopedEnvironment desktop("XDG_CURRENT_DESKTOP", pane.desktop);

    workspace().openSystemSettingsPane(pane.address);

    // A launch and a log entry exclude each other here: either one program starts and the log
    // stays empty, or nothing starts and there is exactly one entry.
    if (pane.expected) {
        EXPECT_EQ(launcher_->launches,
                  std::vector<Launch>{launchOf(pane.expected->executable.string(), pane.expected->arguments)});
        EXPECT_TRUE(workspaceEntries().empty());
    } else {
        EXPECT_TRUE(launcher_->launches.empty());
        EXPECT_EQ(workspaceEntries().size(), 1U) << "the log says once why nothing opened";
    }
}

// The desktop's own program comes first, and XDG_CURRENT_DESKTOP may be a list, so ubuntu:GNOME
// still selects gnome-control-center. If that program is missing, a fixed order decides and not
// the order of installing: on KDE with the Xfce and GNOME programs, GNOME's is started, and on
// X-Cinnamon systemsettings comes before Xfce's. Only gnome-control-center gets a page argument.
// The pane name must end the address, so one with text after it starts nothing.
INSTANTIATE_TEST_SUITE_P(
    Desktops, SettingsPaneOn,
    ::testing::Values(
        PaneCase{"GnomeScreenCapture", "GNOME", allThree, {}, screenCapturePane,
                 Launch{"gnome-control-center", {"privacy"}}},
        PaneCase{"GnomeAccessibility", "GNOME", allThree, {}, accessibilityPane,
                 Launch{"gnome-control-center", {"universal-access"}}},
        PaneCase{"DerivedDesktopListsGnomeSecond", "ubuntu:GNOME", allThree, {}, screenCapturePane,
                 Launch{"gnome-control-center", {"privacy"}}},
        PaneCase{"Plasma", "KDE", allThree, {}, screenCapturePane, Launch{"systemsettings", {}}},
        PaneCase{"PlasmaAccessibility", "KDE", allThree, {}, accessibilityPane, Launch{"systemsettings", {}}},
        PaneCase{"XfceInAnyCase", "xfce", allThree, {}, accessibilityPane, Launch{"xfce4-settings-manager", {}}},
        PaneCase{"DesktopsProgramMissingFallsBackToTheFirstInstalled", "KDE",
                 {"xfce4-settings-manager", "gnome-control-center"}, {}, screenCapturePane,
                 Launch{"gnome-control-center", {"privacy"}}},
        PaneCase{"OtherDesktop", "X-Cinnamon", {"xfce4-settings-manager", "systemsettings"}, {}, screenCapturePane,
                 Launch{"systemsettings", {}}},
        PaneCase{"NoDesktopNamed", std::nullopt, {"xfce4-settings-manager"}, {}, screenCapturePane,
                 Launch{"xfce4-settings-manager", {}}},
        PaneCase{"FileThatCannotRunIsNotInstalled", "GNOME", {"xfce4-settings-manager"}, {"gnome-control-center"},
                 screenCapturePane, Launch{"xfce4-settings-manager", {}}},
        PaneCase{"NothingInstalled", "GNOME", {}, {"gnome-control-center"}, screenCapturePane, std::nullopt},
        PaneCase{"OtherPrivacyPane", "GNOME", allThree, {},
                 QStringLiteral("x-apple.systempreferences:com.apple.preference.security?Privacy_Camera"),
                 std::nullopt},
        PaneCase{"PaneNameNotAtTheEnd", "GNOME", allThree, {}, screenCapturePane + QStringLiteral("&$(reboot)"),
                 std::nullopt},
        PaneCase{"EmptyAddress", "GNOME", allThree, {}, QString(), std::nullopt}),
    [](const auto& row) { return row.param.name; });

TEST_F(DesktopWorkspaceTest, ProgramsAreLookedUpInPathByDefault) {
    install("systemsettings");
    // The first folder in PATH is relative and holds no such program; the search has to go on to
    // the second.
    ScopedEnvironment path("PATH", "relative/folder:" + programs_.path().string());
    ScopedEnvironment desktop("XDG_CURRENT_DESKTOP", "KDE");
    // Built without a lookup function, so the default search through PATH is used.
    DesktopWorkspace(launcher_).openSystemSettingsPane(accessibilityPane);
    EXPECT_EQ(launcher_->launches, std::vector<Launch>{launchOf("systemsettings")});
}

TEST_F(DesktopWorkspaceTest, AProgramThatCannotStartIsLoggedAndNotThrown) {
    install("gnome-control-center");
    launcher_->failWith = EACCES;
    ScopedEnvironment desktop("XDG_CURRENT_DESKTOP", "GNOME");
    EXPECT_NO_THROW(workspace().openSystemSettingsPane(screenCapturePane));
    // One recorded launch shows that the start was really tried, and only once.
    ASSERT_EQ(launcher_->launches.size(), 1U);
    const auto entries = workspaceEntries();
    ASSERT_EQ(entries.size(), 1U);
    EXPECT_EQ(entries[0].level, LogLevel::error);
    EXPECT_NE(entries[0].redacted().find("gnome-control-center"), std::string::npos) << entries[0].redacted();
}

// Qt calls the handler by the name of its slot, so this has to be a QObject with meta-object code,
// which the include at the end of the file brings in.
class UrlReceiver : public QObject {
    Q_OBJECT
public slots:
    void open(const QUrl& url) { opened.append(url); }

public:
    QList<QUrl> opened;
};

TEST_F(DesktopWorkspaceTest, OpenUrlHandsTheAddressToTheDesktopsHandlerUnchanged) {
    UrlReceiver receiver;
    QDesktopServices::setUrlHandler(QStringLiteral("corvane-test"), &receiver, "open");
    // The escapes %20 and %24, the ampersand and the fragment would show whether the address was
    // decoded, split or cut short on its way.
    const QUrl url(QStringLiteral("corvane-test://host/a%20path?q=%24(x)&r=1#frag"));
    const bool opened = workspace().openURL(url);
    // Removed before the checks, because the registration refers to the local receiver and would
    // otherwise stay in place for later tests.
    QDesktopServices::unsetUrlHandler(QStringLiteral("corvane-test"));

    EXPECT_TRUE(opened);
    EXPECT_EQ(receiver.opened, QList<QUrl>{url});
    EXPECT_TRUE(launcher_->launches.empty());
}

}  // namespace
}  // namespace platform::desktop

#include "DesktopWorkspaceTests.moc"
