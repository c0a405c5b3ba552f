#pragma once

#include "tests/support/PollUntil.h"
#include "tests/support/TemporaryFolder.h"
#include "tests/support/x11/ChildProcess.h"
#include "tests/support/x11/Xdotool.h"

#include <QProcessEnvironment>
#include <QRect>
#include <QString>
#include <QStringList>

#include <chrono>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>

namespace corvane::test {

using namespace std::chrono_literals;

// The pause between two looks at the X server, the clipboard or the files while waiting with
// pollUntil(): most looks start a program.
inline constexpr std::chrono::milliseconds kLookPause{50};

// The real Corvane on the test's X server, as a person meets it: a tray host (trayer) at the
// top right, the program started with settings, data, cache and runtime folders of its own,
// a window showing what to capture. Everything started is stopped with the object.
class CorvaneSession {
public:
    // Runs with the folders made, before anything starts.
    using Preparation = std::function<void(const CorvaneSession&)>;

    enum class Tray { shown, absent };

    // `settings`: entries of the settings file the program starts with. `program`: the
    // program to run, with its screenshot tool beside it; empty: the one of this build.
    // `display`: the X server everything runs on; empty: the test program's.
    explicit CorvaneSession(const std::map<std::string, std::string>& settings = {}, const Preparation& prepare = {},
                            Tray tray = Tray::shown, QString program = {}, const QString& display = {});
    ~CorvaneSession();
    CorvaneSession(const CorvaneSession&) = delete;
    CorvaneSession& operator=(const CorvaneSession&) = delete;

    // Corvane's environment; other launches of the program use it too.
    const QProcessEnvironment& environment() const { return environment_; }
    const Xdotool& xdotool() const { return xdotool_; }
    const std::filesystem::path& folder() const { return folder_.path(); }
    // The program's single-instance socket.
    std::filesystem::path socketPath() const { return folder_ / "runtime" / "app.corvane.Corvane" / "channel.socket"; }

    // Starts a window manager (openbox) and waits until it runs: from then on a click makes a
    // window the active one, as on a desktop.
    void startWindowManager();

    // Shows the scene ("text" or "code") and waits until it is on screen.
    void showScene(const QString& scene);
    // Shows `picture` at the top left of the screen and waits until it is on screen.
    void showPicture(const std::filesystem::path& picture);
    // After a capture: the scene drawn again where the overlay covered it.
    void waitForSceneRedrawn();

    // The clipboard's text; none when nothing owns the clipboard.
    std::optional<QString> clipboard() const;
    void setClipboard(const QString& text);
    // Waits until the clipboard holds something other than `previous`, and returns it.
    std::optional<QString> waitForClipboardChange(const std::optional<QString>& previous,
                                                  std::chrono::milliseconds bound = 120s) const;

    // Presses `keys` until the screenshot tool's overlay is up (the shortcuts are live only
    // once start-up is complete). False when it never came.
    bool startSelection(const QString& keys = QStringLiteral("ctrl+shift+2"));
    bool isSelecting() const;
    bool waitForSelectionEnd() const;
    // Drags over `area` during a selection.
    bool drag(const QRect& area) const;

    // The tray icon, in root-window pixels, once it is docked.
    std::optional<QRect> waitForTrayIcon() const;
    // Corvane's viewable top-level windows of the given size (HUDs, menus).
    std::vector<QString> windowsOfSize(const QSize& size) const;
    std::vector<QString> viewableWindows() const;
    std::optional<QRect> geometry(const QString& window) const;
    // Saves a PNG of the area and returns its path.
    std::filesystem::path screenshot(const QRect& area, const std::string& name) const;

    bool isRunning() const { return corvane_ && corvane_->isRunning(); }
    qint64 pid() const { return corvane_ ? corvane_->pid() : 0; }
    // Waits for Corvane to end by itself, at most `bound`; stops it if it does not.
    Finished waitForEnd(std::chrono::milliseconds bound) { return corvane_->waitForEnd(bound); }

private:
    void writeSettings(std::map<std::string, std::string> settings) const;
    void startTray();
    void startCorvane();
    void startScene(const QStringList& arguments);

    QString program_;
    TemporaryFolder folder_;
    QProcessEnvironment environment_;
    Xdotool xdotool_;
    std::unique_ptr<ChildProcess> windowManager_;
    std::unique_ptr<ChildProcess> tray_;
    std::unique_ptr<ChildProcess> corvane_;
    std::unique_ptr<ChildProcess> scene_;
};

}  // namespace corvane::test
