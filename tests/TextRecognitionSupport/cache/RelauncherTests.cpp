/*
 * Runs Relauncher::run() with a real child process as the new instance, while the pauses of the
 * relaunch pass on a manual clock. The fixture replaces parts of the RestartEnvironment, so a test
 * chooses how the launch goes, how the child reacts to SIGTERM and whether the application agrees
 * to quit. start() comes first, as it prepares the child and runs up to the first pause;
 * letTheNewInstanceQuit() or finishPause() then carry on from there. The results are read from the
 * request file, the log, the child and the failure passed to the callback.
 */
#include "TextRecognitionSupport/cache/CacheResetError.h"
#include "TextRecognitionSupport/cache/Relauncher.h"
#include "TextRecognitionSupport/cache/RestartError.h"
#include "platform/foundation/InstanceSpawn.h"
#include "platform/foundation/Log.h"
#include "platform/foundation/Pidfd.h"
#include "tests/TextRecognitionSupport/cache/PendingResetFixture.h"
#include "tests/support/CaseName.h"
#include "tests/support/TestChild.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cmath>
#include <optional>
#include <string>
#include <vector>

namespace corvane::ApplicationRestart {
namespace {

namespace fs = std::filesystem;
using test::ChildReport;
using test::TestChildSetup;
using test::WatchedProcess;

const std::string kRestartDomain(RestartError::domainName);
const std::string kCancelledLine = "App restart cancelled because the original process did not quit";

// A relaunch on the manual clock whose new instance is the test child, a real process that
// reacts to SIGTERM as the test says. The application's answer to "terminate" is the test's;
// before it answers, it waits until the child can hear what comes next.
class RelauncherTest : public test::PendingResetFixture {
protected:
    RelauncherTest() {
        environment.makeStore = [this] { return store; };
        environment.launchReplacement = [this] { return launch(test::testChildProgram); };
        environment.terminate = [this] {
            ++terminations;
            // The request is read after the child is ready and before the answer is given, because
            // a refusal makes the relaunch change the request.
            report = child->waitUntilReady();
            requestAtTermination = stored();
            return terminationGoesAhead;
        };
        environment.executor = executor.get();
        environment.processID = ourPid;
    }

    // Counts the attempt before spawning, so a start that fails is counted too. The handle goes to
    // the relaunch, and the test follows the process through its own watcher, made from the pid.
    platform::ChildProcessHandle launch(const fs::path& executable) {
        ++launches;
        auto handle = platform::spawnInstance(executable);
        watched.emplace(handle.pid());
        return handle;
    }

    // Runs the relaunch up to its first pause (or its end) with the new instance reacting
    // to SIGTERM as `onTerm` says; when it copies, it copies the request file.
    void start(bool resetCache, const std::string& onTerm = "die") {
        child.emplace(home / "child", onTerm, requestFile.string());
        Relauncher::run(resetCache, environment, [this](platform::ErrorPtr error) {
            EXPECT_FALSE(failure) << "one failure per relaunch";
            failure = std::move(error);
        });
        // run() only queues its work on the executor; the first step happens in runUntilIdle().
        // The uptime is therefore taken before any pause begins, which pauses() relies on.
        EXPECT_EQ(launches, 0) << "nothing happens before the call returns";
        startUptime = clock.systemUptime();
        executor->runUntilIdle();
    }

    // Moves the clock to the next pause's end and runs what is due there.
    void finishPause() const {
        const auto deadline = executor->nextDeadline();
        ASSERT_TRUE(deadline.has_value()) << "no pause is running";
        // Rounds the remaining time up to whole executor ticks and adds one more, so that
        // floating-point error cannot leave the clock just short of the deadline.
        executor->advance(std::chrono::ceil<platform::MainExecutor::Duration>(
                              std::chrono::duration<double>(*deadline - clock.systemUptime())) +
                          platform::MainExecutor::Duration(1));
    }

    // Lets a new instance that was asked to quit do so, then lets the relaunch see it: at the
    // end of the pause it is in, unless it saw the end before its first pause.
    void letTheNewInstanceQuit() const {
        // The child ends in real time but the pause ends on the manual clock. Without this wait
        // the clock could move on while the child still runs, and the relaunch would go into
        // another pause.
        ASSERT_TRUE(watched->waitUntilEnded());
        if (!failure) finishPause();
    }

    // Divides the elapsed time by the 0.1 second pause. Rounding absorbs the extra ticks of
    // finishPause(): slightly more than 3.0 seconds still counts as 30.
    long pauses() const { return std::lround((clock.systemUptime() - startUptime) / 0.1); }

    std::vector<std::string> lines(const platform::LogCapture& log) const {
        std::vector<std::string> result;
        for (const auto& entry : log.entries()) result.push_back(entry.redacted());
        return result;
    }

    // Falls back to pid 0 when the child never reported, so the comparison fails instead of
    // reading an empty optional.
    std::string launchedLine() const {
        return "App restart launched replacement: oldPID=" + std::to_string(ourPid) +
               ", newPID=" + std::to_string(report ? report->number("pid") : 0);
    }

    const std::int32_t ourPid = static_cast<std::int32_t>(::getpid());
    // Starts from the live environment; what the constructor or a test does not replace stays
    // real.
    RestartEnvironment environment = RestartEnvironment::live();
    // A refused quit is the default, so a test that wants the application to go along has to set
    // this before start().
    bool terminationGoesAhead = false;
    int launches = 0;
    int terminations = 0;
    double startUptime = 0;
    std::optional<TestChildSetup> child;
    std::optional<ChildReport> report;
    // Empty until launch() has spawned a process, so tests that replace the launcher have to check
    // it first.
    std::optional<WatchedProcess> watched;
    std::optional<CacheResetRequest> requestAtTermination;
    // Null as long as the relaunch has reported no failure, which is also how the tests tell that
    // it is still pausing or went ahead.
    platform::ErrorPtr failure;
};

// ---- Without a cache reset ------------------------------------------------------------

enum class Outcome { startFails, refusedAndQuits, goesAhead };

struct PlainCase {
    const char* name;
    Outcome outcome;
    bool foreignRequest;
};

class RelaunchWithoutReset : public RelauncherTest, public ::testing::WithParamInterface<PlainCase> {};

TEST_P(RelaunchWithoutReset, TouchesNoFileOfTheRequestFolder) {
    const auto& row = GetParam();
    // The same request stops a relaunch that resets the cache; here, with no reset wanted, it must
    // be neither obeyed nor altered.
    if (row.foreignRequest) put(requestAged(1));
    const std::string before = row.foreignRequest ? test::readFile(requestFile) : "";
    if (row.outcome == Outcome::startFails) {
        environment.launchReplacement = [this] { return launch(home / "missing"); };
    }
    terminationGoesAhead = row.outcome == Outcome::goesAhead;

    start(false, "copy");
    if (row.outcome == Outcome::refusedAndQuits) {
        letTheNewInstanceQuit();
        ASSERT_TRUE(failure);
        EXPECT_EQ(failure->code(), RestartError::terminationCancelled);
        // The child copies the request file when SIGTERM reaches it, so this shows the folder at
        // that moment and not only after the relaunch has finished.
        EXPECT_EQ(child->copied(), row.foreignRequest ? before : "(missing)")
            << "the new instance found the folder as it was";
    }

    EXPECT_EQ(failure != nullptr, row.outcome != Outcome::goesAhead);
    if (row.foreignRequest) {
        // Compares the whole listing, so a lock file left beside the request would fail the test.
        EXPECT_EQ(test::namesIn(recovery), std::vector<std::string>{"pending-reset.json"}) << "not even the lock";
        EXPECT_EQ(test::readFile(requestFile), before);
    } else {
        EXPECT_FALSE(fs::exists(home / "data")) << "nothing is created";
    }
}

INSTANTIATE_TEST_SUITE_P(Outcomes, RelaunchWithoutReset,
                         ::testing::Values(PlainCase{"startFails", Outcome::startFails, true},
                                           PlainCase{"startFailsOnACleanAccount", Outcome::startFails, false},
                                           PlainCase{"refusedAndQuits", Outcome::refusedAndQuits, true},
                                           PlainCase{"refusedAndQuitsOnACleanAccount", Outcome::refusedAndQuits, false},
                                           PlainCase{"goesAhead", Outcome::goesAhead, true}),
                         test::CaseName{});

// ---- Before and right after the start ----------------------------------------------------

TEST_F(RelauncherTest, AFreshPendingRequestStopsTheRelaunchBeforeAnythingStarts) {
    // A pending request this recent belongs to a reset still under way, so the relaunch has to
    // report it and leave the file byte for byte as it was.
    put(requestAged(1));
    const std::string before = test::readFile(requestFile);
    const platform::LogCapture log;

    start(true);

    ASSERT_TRUE(failure);
    EXPECT_EQ(failure->domain(), CacheResetError::domainName);
    EXPECT_EQ(failure->code(), CacheResetError::resetInProgress);
    EXPECT_EQ(launches, 0);
    EXPECT_EQ(terminations, 0);
    EXPECT_EQ(test::readFile(requestFile), before);
    EXPECT_TRUE(lines(log).empty());
}

TEST_F(RelauncherTest, AStartThatFailsWithdrawsTheRequestAndSaysWhy) {
    environment.launchReplacement = [this] { return launch(home / "missing"); };
    const platform::LogCapture log;

    start(true);

    ASSERT_TRUE(failure);
    EXPECT_EQ(failure->domain(), platform::NSPOSIXErrorDomain);
    EXPECT_EQ(failure->code(), ENOENT);
    // The folder exists only because the request was stored in it. Together with the next check
    // this tells a withdrawn request from one that was never written.
    EXPECT_TRUE(fs::is_directory(recovery)) << "the request was written first";
    EXPECT_FALSE(fs::exists(requestFile));
    EXPECT_EQ(terminations, 0);
    EXPECT_TRUE(store.acquireLock().has_value()) << "the lock was released";
    ASSERT_EQ(lines(log), std::vector<std::string>{
                              "App restart failed: domain=NSPOSIXErrorDomain, code=2, detail=<private>"});
    const auto entry = log.entries()[0];
    EXPECT_EQ(entry.level, platform::LogLevel::error);
    // The full description travels only in the last, private segment; the redacted line above
    // shows just the domain and code, here 2 for ENOENT.
    EXPECT_EQ(entry.segments.back().text, failure->debugDescription());
    EXPECT_TRUE(entry.segments.back().isPrivate);
}

enum class Replacement { alreadyEnded, thisProcess };

struct MissingCase {
    const char* name;
    Replacement replacement;
};

class MissingReplacement : public RelauncherTest, public ::testing::WithParamInterface<MissingCase> {};

TEST_P(MissingReplacement, IsNoReplacementProcessAndWithdrawsTheRequest) {
    environment.launchReplacement = [this] {
        // Hands back the test's own pid, which is also the processID of the environment: a
        // replacement that is the old instance itself must not count.
        if (GetParam().replacement == Replacement::thisProcess) {
            return platform::ChildProcessHandle(::getpid(), platform::pidfdOpen(::getpid()));
        }
        auto handle = launch(test::testChildProgram);
        // Waits for the end before returning the handle, so the relaunch meets a process that is
        // already over, however fast the machine is.
        EXPECT_TRUE(watched->waitUntilEnded());
        return handle;
    };
    const platform::LogCapture log;

    start(true, "exit");

    ASSERT_TRUE(failure);
    EXPECT_EQ(failure->domain(), kRestartDomain);
    EXPECT_EQ(failure->code(), RestartError::noReplacementProcess);
    EXPECT_FALSE(fs::exists(requestFile));
    EXPECT_EQ(terminations, 0);
    EXPECT_EQ(lines(log), std::vector<std::string>{"App restart failed: domain=" + kRestartDomain +
                                                   ", code=0, detail=<private>"});
    // In the thisProcess case launch() is never called, so there is no child to look at.
    if (watched) {
        EXPECT_TRUE(watched->isReaped());
    }
}

INSTANTIATE_TEST_SUITE_P(Replacements, MissingReplacement,
                         ::testing::Values(MissingCase{"alreadyEnded", Replacement::alreadyEnded},
                                           MissingCase{"thisProcess", Replacement::thisProcess}),
                         test::CaseName{});

// ---- After the application was asked to quit -------------------------------------------

TEST_F(RelauncherTest, ATerminationThatGoesAheadLeavesTheRequestToTheNewInstance) {
    terminationGoesAhead = true;
    const platform::LogCapture log;

    start(true, "copy");

    EXPECT_FALSE(failure);
    EXPECT_EQ(terminations, 1);
    EXPECT_EQ(executor->pendingCount(), 0U) << "nothing waits any more";
    ASSERT_TRUE(stored().has_value());
    EXPECT_FALSE(stored()->isCancelled);
    EXPECT_EQ(stored()->parentPID, ourPid);
    // A signal would arrive in real time, so the child gets 50 ms to react before it counts as
    // left alone. The missing copy below confirms it, since "copy" writes one on SIGTERM.
    EXPECT_FALSE(watched->hasEnded(std::chrono::milliseconds(50))) << "the new instance is not asked to quit";
    EXPECT_FALSE(fs::exists(child->report().string() + ".copy"));
    EXPECT_EQ(lines(log), std::vector<std::string>{launchedLine()});
}

TEST_F(RelauncherTest, ARefusedTerminationCancelsTheRequestBeforeTheNewInstanceHearsOfIt) {
    const platform::LogCapture log;

    start(true, "copy");

    ASSERT_TRUE(requestAtTermination.has_value()) << "the request was pending when the quit was asked";
    EXPECT_FALSE(requestAtTermination->isCancelled);
    EXPECT_EQ(requestAtTermination->parentPID, ourPid);
    // The request file is removed once the child is gone, so the child's copy is what proves the
    // order: cancelled first, signalled second.
    const auto copied = child->copied();
    ASSERT_TRUE(copied.has_value());
    auto atSignal = CacheResetRequest::decode(*copied);
    EXPECT_TRUE(atSignal.isCancelled) << "what the new instance found when SIGTERM came";
    // Turns the one expected difference back, so the comparison covers all the other fields at
    // once.
    atSignal.isCancelled = false;
    EXPECT_EQ(atSignal, *requestAtTermination) << "otherwise the same request";
    EXPECT_EQ((*report)["arguments"], "0");
    EXPECT_EQ((*report)["marker"], "1");
    EXPECT_EQ(report->number("sid"), report->number("pid")) << "the new instance leads a session of its own";
    EXPECT_NE(report->number("sid"), ::getsid(0));

    letTheNewInstanceQuit();

    ASSERT_TRUE(failure);
    EXPECT_EQ(failure->domain(), kRestartDomain);
    EXPECT_EQ(failure->code(), RestartError::terminationCancelled);
    // The relaunch may notice the end before its first pause or at the end of it, so both 0 and 1
    // are right.
    EXPECT_LE(pauses(), 1) << "no longer than it took the new instance";
    EXPECT_FALSE(fs::exists(requestFile)) << "the new instance is gone, so is its request";
    EXPECT_TRUE(watched->isReaped());
    EXPECT_EQ(executor->pendingCount(), 0U);
    EXPECT_EQ(lines(log), (std::vector<std::string>{launchedLine(), kCancelledLine}));
    EXPECT_EQ(log.entries().back().level, platform::LogLevel::error);
}

TEST_F(RelauncherTest, ANewInstanceThatDoesNotQuitKeepsTheCancelledRequestAfterThirtyPauses) {
    start(true, "ignore");
    const auto request = stored();
    ASSERT_TRUE(request.has_value());

    // The bound of 40 stops the loop if no failure ever comes. It lies above the expected 30, so a
    // relaunch that gives up too late shows as a wrong count below.
    while (!failure && pauses() < 40) {
        ASSERT_FALSE(watched->hasEnded());
        finishPause();
    }

    ASSERT_TRUE(failure);
    EXPECT_EQ(failure->domain(), kRestartDomain);
    EXPECT_EQ(failure->code(), RestartError::terminationCancelled);
    EXPECT_EQ(pauses(), 30);
    EXPECT_EQ(stored(), request) << "left cancelled for the new instance to find";
    EXPECT_TRUE(request->isCancelled);
    EXPECT_EQ(executor->pendingCount(), 0U);

    EXPECT_FALSE(watched->hasEnded()) << "still running, and left to run";
    // The child ignores SIGTERM, so the test has to kill it. That also shows that the process is
    // still reaped after the relaunch has reported its failure.
    watched->kill();
    EXPECT_TRUE(watched->waitUntilReaped()) << "the relaunch let it go, but reaps it once it ends";
}

}  // namespace
}  // namespace corvane::ApplicationRestart
