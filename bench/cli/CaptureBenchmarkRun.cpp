#include "CaptureBenchmarkRun.h"

#include "platform/foundation/CapabilityProfile.h"
#include "tests/support/TemporaryFolder.h"

#include <QtCore/QDeadlineTimer>
#include <QtCore/QEventLoop>
#include <QtCore/QThread>
#include <QtCore/QTimer>
#include <QtGui/QClipboard>
#include <QtGui/QGuiApplication>

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <fstream>
#include <stdexcept>

namespace corvane::bench {
namespace {

using namespace std::chrono_literals;

constexpr auto kClipboardBound = 60s;
const QString kMarker = QStringLiteral("corvane-bench-capture");
// The "Copied to Clipboard" HUD, which must be gone before the next capture freezes the
// screen: it stands over the lower middle of the window.
constexpr QSize kHudSize{250, 180};

void processEventsFor(std::chrono::milliseconds duration) {
    const QDeadlineTimer deadline(duration);
    while (!deadline.hasExpired()) {
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
        QThread::msleep(10);
    }
}

std::optional<std::filesystem::path> findCaptureFile(const std::filesystem::path& folder) {
    std::error_code error;
    for (auto entry = std::filesystem::recursive_directory_iterator(folder, error);
         !error && entry != std::filesystem::recursive_directory_iterator(); entry.increment(error)) {
        if (entry->path().filename() == "screen_latest.png") return entry->path();
    }
    return std::nullopt;
}

RequestKind requestKindOfTheProgram() {
    return platform::CapabilityProfile::current().isAtLeast(15) ? RequestKind::newer : RequestKind::older;
}

CharacterErrors scored(const std::string& expected, const std::optional<std::string>& text) {
    if (!text) return CharacterErrors::missed(foldedText(expected).size());
    return foldedCharacterErrors(expected, *text);
}

}  // namespace

double monotonicMilliseconds() {
    timespec now{};
    ::clock_gettime(CLOCK_MONOTONIC, &now);
    return static_cast<double>(now.tv_sec) * 1e3 + static_cast<double>(now.tv_nsec) / 1e6;
}

CaptureBenchmarkRun::CaptureBenchmarkRun(test::CorvaneSession& session, std::filesystem::path traceFile,
                                         std::ostream& progress)
    : session_(session), traceFile_(std::move(traceFile)), progress_(progress) {}

// An xclip of the session's owns the clipboard with a marker (the owner before it lets go,
// a pipeline's xclip ends then); the news of that change reaches us and is passed over.
// Setting it ourselves would fail now and then: the X server refuses an owner whose
// timestamp is older than the current owner's, and ours is the time of our last event.
void CaptureBenchmarkRun::takeClipboard() {
    session_.setClipboard(kMarker);
    processEventsFor(100ms);
}

// The time from `startMilliseconds` to the first clipboard change another program made
// (XFixes tells every client), none when that did not happen in time.
std::optional<double> CaptureBenchmarkRun::waitForClipboardChange(double startMilliseconds) {
    QClipboard* clipboard = QGuiApplication::clipboard();
    std::optional<double> changedAt;
    QEventLoop loop;
    const auto connection = QObject::connect(clipboard, &QClipboard::changed, &loop, [&](QClipboard::Mode mode) {
        if (mode != QClipboard::Clipboard || changedAt) return;
        const double now = monotonicMilliseconds();
        // A late report of our own marker is no change.
        if (clipboard->text() == kMarker) return;
        changedAt = now;
        loop.quit();
    });
    QTimer::singleShot(kClipboardBound, &loop, &QEventLoop::quit);
    loop.exec();
    QObject::disconnect(connection);
    if (!changedAt) return std::nullopt;
    return *changedAt - startMilliseconds;
}

void CaptureBenchmarkRun::waitForHudGone() const {
    processEventsFor(300ms);
    const QDeadlineTimer deadline(15s);
    while (!session_.windowsOfSize(kHudSize).empty() && !deadline.hasExpired()) processEventsFor(100ms);
}

CaptureBenchmarkRun::Capture CaptureBenchmarkRun::captureOnce(const CaptureCase& scene) {
    Capture capture;
    takeClipboard();
    std::ofstream(traceFile_, std::ios::trunc).close();
    if (!session_.startSelection()) {
        capture.failure = "the selection overlay did not come up";
        return capture;
    }
    if (!session_.drag(scene.area)) {
        capture.failure = "xdotool could not drag";
        return capture;
    }
    const double released = monotonicMilliseconds();
    capture.seen = waitForClipboardChange(released);
    if (!capture.seen) {
        capture.failure = "the clipboard did not change";
    } else {
        capture.text = QGuiApplication::clipboard()->text().toStdString();
        // The program notes the clipboard stage just after it wrote the clipboard.
        const QDeadlineTimer deadline(2s);
        while (test::readFile(traceFile_).find("corvane.clipboard") == std::string::npos && !deadline.hasExpired()) {
            QThread::msleep(5);
        }
        capture.times = captureTimes(parseStageTrace(test::readFile(traceFile_)));
    }
    waitForHudGone();
    window_.waitUntilShown();
    return capture;
}

void CaptureBenchmarkRun::warmUp(const CaptureCase& scene) {
    window_.showPage(scene.page);
    const auto capture = captureOnce(scene);
    progress_ << "warm-up capture: " << (capture.failure.empty() ? "done" : capture.failure) << std::endl;
}

namespace {

// `arguments` (the program first, looked up in PATH) started with `in` as its standard input
// and `out` as its output, its errors dropped; every other end of the pipeline's pipes is
// closed in it, so each program sees the end of its input when the one before it ends.
pid_t spawnStage(const std::vector<std::string>& arguments, int in, int out, const std::vector<int>& pipeEnds,
                 const std::vector<std::string>& environment) {
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, in, STDIN_FILENO);
    posix_spawn_file_actions_adddup2(&actions, out, STDOUT_FILENO);
    posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
    for (const int end : pipeEnds) posix_spawn_file_actions_addclose(&actions, end);
    std::vector<char*> argv;
    for (const auto& argument : arguments) argv.push_back(const_cast<char*>(argument.c_str()));
    argv.push_back(nullptr);
    std::vector<char*> envp;
    for (const auto& entry : environment) envp.push_back(const_cast<char*>(entry.c_str()));
    envp.push_back(nullptr);
    pid_t child = -1;
    const int error = posix_spawnp(&child, argv[0], &actions, nullptr, argv.data(), envp.data());
    posix_spawn_file_actions_destroy(&actions);
    return error == 0 ? child : -1;
}

}  // namespace

// import | tesseract | xclip as a shell runs it, each program started with an argument list:
// the time from the start to the end of xclip's first process, and the clipboard's text.
std::optional<double> CaptureBenchmarkRun::runPipeline(const CaptureCase& scene, std::string& text) {
    takeClipboard();
    const QRect& area = scene.area;
    const std::string geometry = std::to_string(area.width()) + "x" + std::to_string(area.height()) + "+" +
                                 std::to_string(area.x()) + "+" + std::to_string(area.y());
    std::vector<std::string> environment;
    for (const QString& entry : session_.environment().toStringList()) environment.push_back(entry.toStdString());
    int picture[2];
    int reading[2];
    if (::pipe2(picture, O_CLOEXEC) != 0) return std::nullopt;
    if (::pipe2(reading, O_CLOEXEC) != 0) {
        ::close(picture[0]);
        ::close(picture[1]);
        return std::nullopt;
    }
    const int nothing = ::open("/dev/null", O_RDONLY | O_CLOEXEC);
    const std::vector<int> ends{picture[0], picture[1], reading[0], reading[1], nothing};
    const double started = monotonicMilliseconds();
    const pid_t stages[]{
        spawnStage({"import", "-window", "root", "-crop", geometry, "png:-"}, nothing, picture[1], ends, environment),
        spawnStage({"tesseract", "stdin", "stdout"}, picture[0], reading[1], ends, environment),
        spawnStage({"xclip", "-selection", "clipboard"}, reading[0], nothing, ends, environment),
    };
    for (const int end : ends) ::close(end);
    // xclip's first process ends once it has read all of its input and handed the text to
    // the second, which takes the clipboard: that is where the pipeline's time ends.
    std::optional<double> finished;
    const QDeadlineTimer deadline(kClipboardBound);
    while (stages[2] > 0 && !finished && !deadline.hasExpired()) {
        int status = 0;
        if (::waitpid(stages[2], &status, WNOHANG) == stages[2]) finished = monotonicMilliseconds() - started;
        else QThread::usleep(500);
    }
    for (const pid_t stage : {stages[0], stages[1]}) {
        if (stage <= 0) continue;
        if (!finished) ::kill(stage, SIGKILL);
        int status = 0;
        while (::waitpid(stage, &status, 0) < 0 && errno == EINTR) {
        }
    }
    if (!finished) {
        if (stages[2] > 0) {
            ::kill(stages[2], SIGKILL);
            int status = 0;
            ::waitpid(stages[2], &status, 0);
        }
        return std::nullopt;
    }
    // The text, once the second xclip serves it (the next marker ends that one).
    const QDeadlineTimer served(5s);
    QString read;
    while ((read = QGuiApplication::clipboard()->text()) == kMarker && !served.hasExpired()) processEventsFor(20ms);
    text = read.toStdString();
    return finished;
}

void CaptureBenchmarkRun::measureEngine(CaptureCaseFigures& figures, int readings) {
    const auto file = findCaptureFile(session_.folder());
    if (!file) {
        figures.notes.push_back("no capture file to read with the warm engine");
        return;
    }
    const std::string bytes = test::readFile(*file);
    const std::vector<std::uint8_t> png(bytes.begin(), bytes.end());
    const auto kind = requestKindOfTheProgram();
    try {
        recognition_.read(kind, png);
        for (int index = 0; index < readings; ++index) {
            const double started = monotonicMilliseconds();
            recognition_.read(kind, png);
            figures.warmReadings.push_back(monotonicMilliseconds() - started);
        }
    } catch (const std::exception& error) {
        figures.notes.push_back(std::string("the warm engine failed: ") + error.what());
    }
}

CaptureCaseFigures CaptureBenchmarkRun::measure(const CaptureCase& scene, int captures) {
    CaptureCaseFigures figures;
    figures.name = scene.name;
    figures.width = scene.area.width();
    figures.height = scene.area.height();
    figures.expectedCharacters = foldedText(scene.expectedText).size();
    window_.showPage(scene.page);
    for (int index = 0; index < captures; ++index) {
        auto capture = captureOnce(scene);
        progress_ << scene.name << ": capture " << index + 1 << "/" << captures << ": "
                  << (capture.seen ? std::to_string(*capture.seen) + " ms" : capture.failure) << std::endl;
        if (!capture.failure.empty()) figures.notes.push_back("capture " + std::to_string(index + 1) + ": " + capture.failure);
        if (capture.times) figures.captures.push_back(*capture.times);
        if (capture.seen) figures.seenTotals.push_back(*capture.seen);
        figures.ourErrors += scored(scene.expectedText, capture.text);
    }
    measureEngine(figures, captures);
    for (int index = 0; index < captures; ++index) {
        std::string text;
        const auto time = runPipeline(scene, text);
        if (time) figures.pipelineRuns.push_back(*time);
        else figures.notes.push_back("grab | tesseract | xclip run " + std::to_string(index + 1) + " changed no clipboard");
        figures.pipelineErrors += scored(scene.expectedText, time ? std::optional(text) : std::nullopt);
    }
    progress_ << scene.name << ": measured" << std::endl;
    return figures;
}

}  // namespace corvane::bench
