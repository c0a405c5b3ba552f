/*
 * Runs the real program under test as a child process and drives it through command-line tools.
 * The constructor builds an environment of private folders and a chosen X server, writes the
 * settings, runs the caller's preparation, then starts the tray host if wanted and the program
 * last. That same environment goes to each child, so all of them meet on one server. Queries run
 * xdotool or xclip and read their output, and the waiting methods repeat such queries with
 * pollUntil(). Failed set-up steps throw, while waits for the program report through their return
 * values.
 */
#include "tests/Corvane/app/CorvaneSession.h"

#include <QRegularExpression>

#include <sys/stat.h>

#include <stdexcept>

namespace corvane::test {
namespace {

// Anchored at both ends: as a regular expression it does not match a longer name that merely
// contains it.
constexpr auto kOverlayName = "^corvane-screencapture$";

QString path(const std::filesystem::path& value) { return QString::fromStdString(value.string()); }

// A failed run gives the same empty string as a run without output. xdotool search exits with an
// error when it finds nothing, so callers can read empty as "no such window".
std::string run(const QString& program, const QStringList& arguments, const QProcessEnvironment& environment,
                std::chrono::milliseconds bound = 20s) {
    const auto finished = runToEnd(program, arguments, environment, bound);
    return finished.exitCode == 0 ? finished.standardOutput : std::string();
}

// "X=..", "Y=..", "WIDTH=..", "HEIGHT=.." of xdotool getwindowgeometry --shell.
std::optional<QRect> parseGeometry(const std::string& shell) {
    std::map<QString, int> values;
    for (const auto& line : QString::fromStdString(shell).split('\n', Qt::SkipEmptyParts)) {
        const auto parts = line.split('=');
        if (parts.size() == 2) values[parts[0]] = parts[1].toInt();
    }
    // Empty output, as for a window that has gone, ends here. "X=1500", "Y=0", "WIDTH=32",
    // "HEIGHT=32" on four lines become QRect(1500, 0, 32, 32).
    if (!values.contains("X") || !values.contains("WIDTH")) return std::nullopt;
    return QRect(values["X"], values["Y"], values["WIDTH"], values["HEIGHT"]);
}

}  // namespace

CorvaneSession::CorvaneSession(const std::map<std::string, std::string>& settings, const Preparation& prepare,
                               Tray tray, QString program, const QString& display)
    : program_(program.isEmpty() ? QStringLiteral(CORVANE_PROGRAM) : std::move(program)),
      environment_(QProcessEnvironment::systemEnvironment()),
      xdotool_(environment_) {
    for (const char* name : {"config", "data", "cache", "runtime"}) {
        // The mode is set separately because the one given at creation depends on the umask, and a
        // runtime folder must be open to its owner only.
        std::filesystem::create_directories(folder_ / name);
        ::chmod((folder_ / name).c_str(), 0700);
    }
    environment_.insert("XDG_CONFIG_HOME", path(folder_ / "config"));
    environment_.insert("XDG_DATA_HOME", path(folder_ / "data"));
    environment_.insert("XDG_CACHE_HOME", path(folder_ / "cache"));
    environment_.insert("XDG_RUNTIME_DIR", path(folder_ / "runtime"));
    // No session bus: nothing of the test's leaks into the user's desktop, and back.
    environment_.insert("DBUS_SESSION_BUS_ADDRESS", "unix:path=" + path(folder_ / "no-bus"));
    // Qt must use X11 even when the tests are started from a Wayland desktop: xdotool sees X
    // windows only.
    environment_.insert("QT_QPA_PLATFORM", "xcb");
    environment_.remove("WAYLAND_DISPLAY");
    if (!display.isEmpty()) environment_.insert("DISPLAY", display);
    // The initializer list could only use the unchanged system environment. Made again here, after
    // DISPLAY is settled, so that keys and queries go to the same server as the program.
    xdotool_ = Xdotool(environment_);
    writeSettings(settings);
    // Comes after the settings file, so the preparation may change or replace it, and before any
    // child: pid() is still 0 here.
    if (prepare) prepare(*this);
    if (tray == Tray::shown) startTray();
    startCorvane();
}

// The program goes first, while its tray host and the scene are still there. The folder outlives
// all the children, since members are destroyed only after this body.
CorvaneSession::~CorvaneSession() {
    corvane_.reset();
    scene_.reset();
    tray_.reset();
    windowManager_.reset();
}

// A session is a user who has seen the welcome window already, unless it says otherwise.
void CorvaneSession::writeSettings(std::map<std::string, std::string> settings) const {
    settings.try_emplace("isFirstTimeLaunch", "false");
    std::string contents = "[General]\n";
    // Written as they are, without escaping: keys and values must already be in the form of the
    // settings file. With no entries given, the file is "[General]" and "isFirstTimeLaunch=false".
    for (const auto& [key, value] : settings) contents += key + "=" + value + "\n";
    writeFile(folder_ / "config" / "app.corvane.Corvane.conf", contents);
}

void CorvaneSession::startTray() {
    tray_ = std::make_unique<ChildProcess>(
        "trayer", QStringList{"--edge", "top", "--align", "right", "--widthtype", "request", "--height", "32",
                              "--SetDockType", "true", "--transparent", "false", "--tint", "0x303030"},
        environment_);
    const auto shown = [&] {
        return !run("xdotool", {"search", "--onlyvisible", "--class", "trayer"}, environment_).empty();
    };
    // Thrown out of the constructor, this skips the destructor's body; the members already made,
    // the tray's process among them, are still destroyed.
    if (!pollUntil(shown, 30s, kLookPause)) throw std::runtime_error("the tray host did not show up");
}

void CorvaneSession::startWindowManager() {
    // Openbox runs the start-up command once it manages the screen.
    windowManager_ = std::make_unique<ChildProcess>(
        "openbox", QStringList{"--sm-disable", "--startup", "echo window-manager-ready"}, environment_);
    if (!windowManager_->waitForLine("window-manager-ready", 30s)) {
        throw std::runtime_error("the window manager did not start");
    }
}

void CorvaneSession::startCorvane() {
    corvane_ = std::make_unique<ChildProcess>(program_, QStringList{}, environment_);
}

void CorvaneSession::showScene(const QString& scene) { startScene({scene}); }

void CorvaneSession::showPicture(const std::filesystem::path& picture) { startScene({"file", path(picture)}); }

void CorvaneSession::startScene(const QStringList& arguments) {
    // With a scene already up, the new program is started before the assignment destroys the old
    // one.
    scene_ = std::make_unique<ChildProcess>(CORVANE_TEST_SCENE_PROGRAM, arguments, environment_);
    if (!scene_->waitForLine("ready", 30s)) throw std::runtime_error("the scene did not show");
}

// Needs a scene started before. The line written makes the scene program repaint and look at the
// screen again, and its next "ready" is the answer.
void CorvaneSession::waitForSceneRedrawn() {
    scene_->write("again\n");
    if (!scene_->waitForLine("ready", 30s)) throw std::runtime_error("the scene was not drawn again");
}

std::optional<QString> CorvaneSession::clipboard() const {
    const auto read = runToEnd("xclip", {"-selection", "clipboard", "-o"}, environment_, 10s);
    // An empty text with exit code 0 is returned as an empty string, distinct from none.
    if (read.exitCode != 0) return std::nullopt;
    return QString::fromStdString(read.standardOutput);
}

void CorvaneSession::setClipboard(const QString& text) {
    const auto file = folder_ / "clipboard.txt";
    writeFile(file, text.toStdString());
    // xclip stays in the background to serve the clipboard until another program takes it.
    run("xclip", {"-selection", "clipboard", "-i", path(file)}, environment_);
    // The text is read back, as the clipboard changes owner some time after xclip is launched.
    const bool set = pollUntil([&] { return clipboard() == text; }, 10s, kLookPause);
    if (!set) throw std::runtime_error("the clipboard was not set");
}

// With no `previous`, the first text found counts as a change. When `bound` runs out, the last
// look is returned: none, or a text still equal to `previous`, so callers have to compare.
std::optional<QString> CorvaneSession::waitForClipboardChange(const std::optional<QString>& previous,
                                                              std::chrono::milliseconds bound) const {
    std::optional<QString> now;
    pollUntil(
        [&] {
            now = clipboard();
            return now && now != previous;
        },
        bound, kLookPause);
    return now;
}

bool CorvaneSession::isSelecting() const { return !xdotool_.viewableWindows(kOverlayName).empty(); }

bool CorvaneSession::startSelection(const QString& keys) {
    // Pressed again now and then: until start-up has finished, nothing listens for the keys.
    return pollUntil(
        [&] {
            // Each press gets 3 s to bring up the overlay before the next one, which makes about
            // 30 presses in the 90 s.
            xdotool_.run({"key", "--clearmodifiers", keys});
            return pollUntil([&] { return isSelecting(); }, 3s, kLookPause);
        },
        90s);
}

bool CorvaneSession::waitForSelectionEnd() const {
    return pollUntil([&] { return !isSelecting(); }, 30s, kLookPause);
}

bool CorvaneSession::drag(const QRect& area) const {
    // QRect's bottomRight() is the last pixel inside, so one is added to reach the far edge: for
    // 420x50 at (220, 230) it is (639, 279), and the drag ends at (640, 280).
    return xdotool_.drag(area.topLeft(), area.bottomRight() + QPoint(1, 1));
}

std::vector<QString> CorvaneSession::viewableWindows() const {
    const auto found = run("xdotool", {"search", "--onlyvisible", "--classname", "^corvane$"}, environment_);
    std::vector<QString> windows;
    for (const auto& line : QString::fromStdString(found).split('\n', Qt::SkipEmptyParts)) windows.push_back(line.trimmed());
    return windows;
}

std::optional<QRect> CorvaneSession::geometry(const QString& window) const {
    return parseGeometry(run("xdotool", {"getwindowgeometry", "--shell", window}, environment_));
}

std::vector<QString> CorvaneSession::windowsOfSize(const QSize& size) const {
    std::vector<QString> matching;
    for (const auto& window : viewableWindows()) {
        const auto area = geometry(window);
        if (area && area->size() == size) matching.push_back(window);
    }
    return matching;
}

std::optional<QRect> CorvaneSession::waitForTrayIcon() const {
    std::optional<QRect> icon;
    pollUntil(
        [&] {
            const auto panel = run("xdotool", {"search", "--onlyvisible", "--class", "trayer"}, environment_);
            // Asked anew at each look, because the panel's width follows what is docked in it.
            // Only the first window found is taken as the panel.
            const auto panelArea = geometry(QString::fromStdString(panel).section('\n', 0, 0).trimmed());
            for (const auto& window : viewableWindows()) {
                const auto area = geometry(window);
                // The icon is told from the program's other windows by place: its centre lies
                // within the panel.
                if (area && panelArea && panelArea->contains(area->center())) icon = area;
            }
            return icon.has_value();
        },
        60s, kLookPause);
    return icon;
}

std::filesystem::path CorvaneSession::screenshot(const QRect& area, const std::string& name) const {
    const auto file = folder_ / (name + ".png");
    // ImageMagick's form, size before offset: a 420x50 area at (220, 230) gives "420x50+220+230".
    const auto geometryText = QStringLiteral("%1x%2+%3+%4").arg(area.width()).arg(area.height()).arg(area.x()).arg(area.y());
    run("import", {"-window", "root", "-crop", geometryText, path(file)}, environment_);
    return file;
}

}  // namespace corvane::test
