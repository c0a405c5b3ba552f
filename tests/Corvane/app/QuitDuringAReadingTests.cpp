// Quitting while a file handed over is being read: the reading stops, the program waits for
// it and only then lets go of what it used, and of the single-instance lock.
#include "tests/Corvane/app/CorvaneSession.h"
#include "tests/support/x11/XServer.h"

#include <QFont>
#include <QImage>
#include <QPainter>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <csignal>
#include <sys/stat.h>
#include <sys/types.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <ostream>
#include <sstream>
#include <string>
#include <thread>

namespace corvane::test {
namespace {

// Far beyond the two seconds a quit may take: it only keeps a hanging program from
// holding the test.
constexpr auto kQuitBound = 20s;

QString pathText(const std::filesystem::path& path) { return QString::fromStdString(path.string()); }

// A page of small text, line after line: its reading takes seconds, long enough to quit
// during it.
std::filesystem::path writeDensePage(const std::filesystem::path& file, const QSize& size = QSize(2000, 2600)) {
    const QStringList words{"corvane", "reads",  "the",    "screen", "into",   "text",  "while",
                            "engines", "layout", "quick",  "brown",  "window", "paste", "capture"};
    QImage page(size, QImage::Format_Grayscale8);
    page.fill(Qt::white);
    QPainter painter(&page);
    QFont font(QStringLiteral("DejaVu Sans"));
    font.setPixelSize(20);
    painter.setFont(font);
    painter.setPen(Qt::black);
    for (int line = 0; line < (size.height() - 40) / 25; ++line) {
        QStringList text;
        for (int word = 0; word < 16; ++word) text << words[(line * 7 + word * word) % words.size()];
        painter.drawText(30, 40 + line * 25, text.join(' '));
    }
    painter.end();
    page.save(pathText(file), "PNG");
    return file;
}

// Hands `page` to the running Corvane; returns once its import is under way, which a second
// hand-over, refused as busy, shows.
void startImport(const CorvaneSession& session, const std::filesystem::path& page) {
    const auto handed = runToEnd(CORVANE_PROGRAM, {pathText(page)}, session.environment(), 60s);
    ASSERT_EQ(handed.exitCode, 0) << handed.standardError;
    const auto again = runToEnd(CORVANE_PROGRAM, {pathText(page)}, session.environment(), 60s);
    ASSERT_EQ(again.exitCode, 1) << "the reading ended before the quit";
    ASSERT_THAT(again.standardError, ::testing::HasSubstr("busy"));
}

struct Quit {
    const char* name;
    int signal;  // 0: the X server goes away
    int status;  // what Corvane ends with: Qt's X11 layer ends a program without display with 1
};

void PrintTo(const Quit& quit, std::ostream* out) { *out << quit.name; }

class QuitDuringAReading : public ::testing::TestWithParam<Quit> {};

// Twice each: a quit that went well once may still race the next time.
TEST_P(QuitDuringAReading, StopsTheReadingAndEndsWithoutACrash) {
    for (int round = 0; round < 2; ++round) {
        SCOPED_TRACE(round);
        auto server = std::make_unique<XServer>();
        CorvaneSession session({}, {}, CorvaneSession::Tray::shown, {}, server->display());
        ASSERT_NO_FATAL_FAILURE(startImport(session, writeDensePage(session.folder() / "dense.png")));
        if (GetParam().signal != 0) {
            ::kill(static_cast<pid_t>(session.pid()), GetParam().signal);
        } else {
            server.reset();
        }
        const auto ended = session.waitForEnd(kQuitBound);
        EXPECT_EQ(ended.exitCode, GetParam().status) << ended.standardError;
    }
}

INSTANTIATE_TEST_SUITE_P(Quits, QuitDuringAReading,
                         ::testing::Values(Quit{"SIGTERM", SIGTERM, 0}, Quit{"SIGINT", SIGINT, 0},
                                           Quit{"DisplayLost", 0, 1}),
                         [](const auto& quit) { return std::string(quit.param.name); });

// Who holds the flock lock on `file` (/proc/locks); 0: nobody.
pid_t lockHolder(const std::filesystem::path& file) {
    struct stat status {};
    if (::stat(file.c_str(), &status) != 0) return 0;
    const std::string inode = ":" + std::to_string(status.st_ino);
    std::ifstream locks("/proc/locks");
    for (std::string line; std::getline(locks, line);) {
        std::istringstream fields(line);
        std::string number, kind, advisory, mode, device;
        pid_t holder = 0;
        if (!(fields >> number >> kind >> advisory >> mode >> holder >> device) || kind != "FLOCK") continue;
        if (device.ends_with(inode)) return holder;
    }
    return 0;
}

// Whether `pid` still has a thread of the worker pools, whose names begin with "w-" (and
// threads they start inherit theirs).
bool hasWorkerThread(pid_t pid) {
    std::error_code noProcess;
    for (const auto& task : std::filesystem::directory_iterator("/proc/" + std::to_string(pid) + "/task", noProcess)) {
        std::ifstream comm(task.path() / "comm");
        std::string name;
        if (std::getline(comm, name) && name.starts_with("w-")) return true;
    }
    return false;
}

// Whether a thread of the worker pools of `pid` is running, not waiting: a reading is.
bool isWorking(pid_t pid) {
    std::error_code noProcess;
    for (const auto& task : std::filesystem::directory_iterator("/proc/" + std::to_string(pid) + "/task", noProcess)) {
        std::ifstream stat(task.path() / "stat");
        std::string line;
        std::getline(stat, line);
        const auto nameStart = line.find('(');
        const auto nameEnd = line.rfind(')');
        if (nameStart == std::string::npos || nameEnd == std::string::npos) continue;
        if (line.compare(nameStart + 1, 2, "w-") == 0 && line.compare(nameEnd, 3, ") R") == 0) return true;
    }
    return false;
}

bool hasEnded(pid_t pid) {
    std::ifstream stat("/proc/" + std::to_string(pid) + "/stat");
    std::string line;
    if (!std::getline(stat, line)) return true;
    const auto nameEnd = line.rfind(')');
    return nameEnd == std::string::npos || line.compare(nameEnd, 3, ") Z") == 0;
}

// A capture's reading, stopped by the quit, neither reports the stop nor waits for the main
// thread, which has left its event loop and waits for the reading in turn.
TEST(QuittingDuringAReading, AQuitDuringACapturesReadingEndsIt) {
    CorvaneSession session;
    const auto instance = static_cast<pid_t>(session.pid());
    const QRect screen(0, 0, 1600, 860);
    session.showPicture(writeDensePage(session.folder() / "screen.png", screen.size()));
    ASSERT_TRUE(session.startSelection());
    // The warm-up has read its sample by now, or is about to: the reading to quit is the capture's.
    ASSERT_TRUE(pollUntil([&] { return !isWorking(instance); }, 60s, 10ms));
    ASSERT_TRUE(session.drag(screen));
    ASSERT_TRUE(session.waitForSelectionEnd());
    ASSERT_TRUE(pollUntil([&] { return isWorking(instance); }, kQuitBound, 1ms)) << "no reading began";
    ::kill(instance, SIGTERM);
    const auto ended = session.waitForEnd(kQuitBound);
    EXPECT_EQ(ended.exitCode, 0) << ended.standardError;
}

// A launch right after the quit must not become a second instance while the first still
// finishes its reading: the first keeps the lock until none of its workers is left. The
// launch waits for it to be gone and then becomes the instance in its place.
TEST(QuittingDuringAReading, ALaunchDuringTheQuitWaitsForTheInstanceStillFinishingAndTakesItsPlace) {
    CorvaneSession session;
    ASSERT_NO_FATAL_FAILURE(startImport(session, writeDensePage(session.folder() / "dense.png")));
    const auto lock = session.socketPath().parent_path() / "channel.lock";
    const auto instance = static_cast<pid_t>(session.pid());
    ASSERT_EQ(lockHolder(lock), instance);
    // Into the engine's page layout, which has no stop point: the quit then takes its whole bound.
    std::this_thread::sleep_for(2s);
    ::kill(instance, SIGTERM);
    // Once the quit is under way, as a person's second launch would be.
    std::this_thread::sleep_for(200ms);
    ChildProcess launch(CORVANE_PROGRAM, {}, session.environment());
    pid_t besideWorkers = 0;
    const bool ended = pollUntil(
        [&] {
            // The holder first: a worker seen after the lock went was there without it.
            const pid_t holder = lockHolder(lock);
            if (holder != instance && besideWorkers == 0 && hasWorkerThread(instance)) besideWorkers = holder == 0 ? -1 : holder;
            return hasEnded(instance);
        },
        kQuitBound, 1ms);
    EXPECT_TRUE(ended);
    EXPECT_EQ(besideWorkers, 0) << "the lock was let go (-1) or taken by another launch while the quitting instance still "
                                   "had its workers";
    const auto finished = session.waitForEnd(kQuitBound);
    EXPECT_EQ(finished.exitCode, 0) << finished.standardError;
    EXPECT_TRUE(pollUntil([&] { return lockHolder(lock) == static_cast<pid_t>(launch.pid()) || !launch.isRunning(); },
                          kQuitBound, kLookPause));
    EXPECT_EQ(lockHolder(lock), static_cast<pid_t>(launch.pid())) << launch.waitForEnd(1s).standardError;
}

}  // namespace
}  // namespace corvane::test
