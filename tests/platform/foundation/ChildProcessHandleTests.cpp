/*
 * Runs real child processes and checks what a ChildProcessHandle does when it signals, polls,
 * moves or lets go of one. The fixture starts a child through spawnInstance and keeps a second,
 * independent view of it in a WatchedProcess, so a test can tell a child that has merely ended
 * from one that has been reaped. That difference drives the order of the checks: asking the handle
 * may itself reap, so the watcher is asked first.
 */
#include "platform/foundation/ChildProcessHandle.h"
#include "platform/foundation/Error.h"
#include "platform/foundation/InstanceSpawn.h"
#include "tests/support/TemporaryFolder.h"
#include "tests/support/TestChild.h"
#include "tests/support/ThrownError.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <csignal>
#include <optional>
#include <string>

namespace platform {
namespace {

using corvane::test::ChildReport;
using corvane::test::TemporaryFolder;
using corvane::test::TestChildSetup;
using corvane::test::WatchedProcess;

// A test child started the way a relaunch starts one, ready, and watched by the test as well.
class ChildProcessHandleTest : public ::testing::Test {
protected:
    // Returns only after the child has reported ready, so a signal sent next meets the behaviour
    // named by onTerm. Each call takes a fresh path, "child-1" and then "child-2", and replaces
    // report and watched, so a test with two children must save what it needs of the first.
    ChildProcessHandle start(const std::string& onTerm) {
        const TestChildSetup setup(folder / ("child-" + std::to_string(++started)), onTerm);
        auto child = spawnInstance(corvane::test::testChildProgram);
        report = setup.waitUntilReady();
        watched.emplace(child.pid());
        return child;
    }

    TemporaryFolder folder;
    int started = 0;
    std::optional<ChildReport> report;
    std::optional<WatchedProcess> watched;
};

TEST_F(ChildProcessHandleTest, ARunningChildIsSignalledThroughItsPidfdThenReapedWithItsStatus) {
    auto child = start("die");
    EXPECT_EQ(child.pid(), report->number("pid"));
    EXPECT_FALSE(child.hasTerminated());
    EXPECT_FALSE(child.exitStatus().has_value());

    ASSERT_TRUE(child.sendSignal(SIGTERM));
    ASSERT_TRUE(watched->waitUntilEnded());
    // Must come before hasTerminated, which collects the zombie.
    EXPECT_FALSE(watched->isReaped()) << "only looked at, not yet taken";

    EXPECT_TRUE(child.hasTerminated());
    // A child ended by a signal reports 128 plus its number, here 128 + 15 = 143.
    EXPECT_EQ(child.exitStatus(), 128 + SIGTERM);
    EXPECT_TRUE(watched->isReaped()) << "no zombie left";
    EXPECT_TRUE(child.hasTerminated()) << "and it stays ended";
    EXPECT_FALSE(child.sendSignal(SIGTERM));
}

TEST_F(ChildProcessHandleTest, AChildThatEndedIsNotSignalledButReapedWithItsExitCode) {
    auto child = start("exit");
    ASSERT_TRUE(watched->waitUntilEnded());

    EXPECT_FALSE(child.sendSignal(SIGTERM)) << "a zombie would take the signal without a word";
    // The refused sendSignal has already reaped the child, and the exit code is still available
    // from the handle afterwards.
    EXPECT_TRUE(watched->isReaped());
    EXPECT_EQ(child.exitStatus(), 3);
    EXPECT_TRUE(child.hasTerminated());
}

TEST_F(ChildProcessHandleTest, AHandleLetGoWhileTheChildRunsLeavesItRunningAndReapsItWhenItEnds) {
    {
        auto child = start("ignore");
        ChildProcessHandle moved = std::move(child);
        // The signal is delivered but ignored, so the child is still running when both handles go
        // out of scope.
        EXPECT_TRUE(moved.sendSignal(SIGTERM));
    }
    EXPECT_FALSE(watched->hasEnded(std::chrono::milliseconds(50))) << "letting go is no kill";

    watched->kill();
    // No handle is left to ask, so the reaping happens in its own time and the test has to wait
    // for it.
    EXPECT_TRUE(watched->waitUntilReaped());
}

TEST_F(ChildProcessHandleTest, AHandleLetGoAfterTheEndReapsAtOnce) {
    {
        auto child = start("exit");
        ASSERT_TRUE(watched->waitUntilEnded());
    }
    // No waiting here: the destructor itself collects a child that has already ended.
    EXPECT_TRUE(watched->isReaped());
}

TEST_F(ChildProcessHandleTest, AssignmentLetsTheOldChildGoAndTakesTheNewOne) {
    auto first = start("exit");
    const pid_t firstPid = first.pid();
    ASSERT_TRUE(watched->waitUntilEnded());
    // start is about to replace watched, so the first child gets a watcher of its own while its
    // zombie still holds the pid.
    WatchedProcess firstWatched(firstPid);

    // The new child is started and ready before the assignment lets the old one go.
    first = start("die");
    EXPECT_TRUE(firstWatched.isReaped()) << "the ended child was reaped on the way";
    EXPECT_EQ(first.pid(), report->number("pid"));
    EXPECT_TRUE(first.sendSignal(SIGTERM));
    ASSERT_TRUE(watched->waitUntilEnded());
    EXPECT_TRUE(first.hasTerminated());
}

TEST(ChildProcessHandleOpen, RefusesWhatIsNoProcess) {
    EXPECT_EQ(corvane::test::thrownCode(NSPOSIXErrorDomain, [] { ChildProcessHandle::open(-1); }), EINVAL);
}

}  // namespace
}  // namespace platform
