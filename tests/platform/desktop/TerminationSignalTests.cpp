/*
 * Runs a separate program and checks that a termination signal, or its own request to terminate,
 * ends its event loop in an orderly way. QuitOnSignalProgram starts the child, gathers its
 * standard output and kills it if a test leaves early. A test first asserts started(), then waits
 * for a line or for the exit, and only then looks at the exit status and the output.
 */
#include "platform/desktop/TerminationSignal.h"
#include "tests/support/CaseName.h"

#include <gtest/gtest.h>

#include <QProcess>
#include <QStringList>

#include <csignal>
#include <string>

namespace platform::desktop {
namespace {

// Far above what the program needs to start and quit: it only keeps a broken one from
// hanging the test.
constexpr int kPatienceMilliseconds = 60'000;

// A real process: the signal handler and the event loop it wakes are what is tested.
class QuitOnSignalProgram {
public:
    explicit QuitOnSignalProgram(const QStringList& arguments = {}) {
        process_.setProgram(CORVANE_TEST_QUIT_ON_SIGNAL_PROGRAM);
        process_.setArguments(arguments);
        process_.start();
        // A constructor cannot report a failed start to gtest, so the result is kept for the test
        // to assert.
        started_ = process_.waitForStarted(kPatienceMilliseconds);
    }
    ~QuitOnSignalProgram() {
        // A failed ASSERT leaves the test while the child may still be running. Killing it and
        // waiting for its end keeps it from outliving the test.
        if (process_.state() != QProcess::NotRunning) {
            process_.kill();
            process_.waitForFinished(kPatienceMilliseconds);
        }
    }
    QuitOnSignalProgram(const QuitOnSignalProgram&) = delete;
    QuitOnSignalProgram& operator=(const QuitOnSignalProgram&) = delete;

    bool started() const { return started_; }
    qint64 pid() const { return process_.processId(); }

    // Standard output up to and including `line`, or all of it when that never came.
    bool waitForLine(const std::string& line) {
        // Output may arrive in pieces, so it is gathered until the whole line is there; the added
        // newline keeps a half-received line from matching. The time limit applies to each wait,
        // not to their sum.
        while (output_.find(line + "\n") == std::string::npos) {
            if (!process_.waitForReadyRead(kPatienceMilliseconds)) return false;
            output_ += process_.readAllStandardOutput().toStdString();
        }
        return true;
    }

    bool waitForExit() {
        const bool finished = process_.waitForFinished(kPatienceMilliseconds);
        // Collects what came after the last read. This happens after a timeout too, so that
        // output() can still help to explain the failure.
        output_ += process_.readAllStandardOutput().toStdString();
        return finished;
    }

    const std::string& output() const { return output_; }
    // QProcess reports a process ended by an unhandled signal as CrashExit, which is how a clean
    // quit is told from a kill.
    bool exitedNormally() const { return process_.exitStatus() == QProcess::NormalExit; }
    int exitCode() const { return process_.exitCode(); }

private:
    QProcess process_;
    bool started_ = false;
    std::string output_;
};

struct SignalCase {
    const char* name;
    int number;
};

class TerminationSignalQuit : public ::testing::TestWithParam<SignalCase> {};

TEST_P(TerminationSignalQuit, EndsTheEventLoopCleanly) {
    QuitOnSignalProgram program;
    ASSERT_TRUE(program.started());
    // Without this wait the signal could arrive while the program is still starting up.
    ASSERT_TRUE(program.waitForLine("ready")) << program.output();

    // The test's own child, running and unreaped: its id is still its own.
    ASSERT_EQ(::kill(static_cast<pid_t>(program.pid()), GetParam().number), 0);

    ASSERT_TRUE(program.waitForExit());
    EXPECT_TRUE(program.exitedNormally()) << "killed by the signal instead of quitting";
    EXPECT_EQ(program.exitCode(), 0);
    // The exact comparison also shows that the quit was announced once and that nothing else was
    // printed.
    EXPECT_EQ(program.output(), "ready\nabout to quit\n");
}

INSTANTIATE_TEST_SUITE_P(Signals, TerminationSignalQuit,
                         ::testing::Values(SignalCase{"term", SIGTERM}, SignalCase{"interrupt", SIGINT}),
                         corvane::test::CaseName{});

TEST(TerminationSignal, ASignalBeforeTheEventLoopRunsIsActedOnOnceItDoes) {
    // The test sends no signal here and has no line to wait for; it only waits for the program to
    // end.
    QuitOnSignalProgram program({"--signal-self-first"});
    ASSERT_TRUE(program.started());
    ASSERT_TRUE(program.waitForExit());
    EXPECT_TRUE(program.exitedNormally());
    EXPECT_EQ(program.exitCode(), 0);
    EXPECT_NE(program.output().find("about to quit\n"), std::string::npos) << program.output();
}

TEST(QtApplicationQuit, TheInstalledTerminatorQuitsTheEventLoopAfterTheAskingStep) {
    QuitOnSignalProgram program({"--terminate"});
    ASSERT_TRUE(program.started());
    ASSERT_TRUE(program.waitForExit());
    EXPECT_TRUE(program.exitedNormally());
    EXPECT_EQ(program.exitCode(), 0);
    // The order matters: the asking code goes on to print its line before the quit takes effect.
    EXPECT_EQ(program.output(), "terminate accepted\nabout to quit\n");
}

}  // namespace
}  // namespace platform::desktop
