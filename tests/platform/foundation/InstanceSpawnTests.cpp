/*
 * Checks that spawnInstance gives a new program a clean start whatever state the caller is in, and
 * that a failed start is thrown as a POSIX error. The main test spoils the spawning process on
 * purpose, starts a child from there, and then compares the report the child writes about itself
 * with what it should have inherited. The table at the end pairs unusable paths with the errno
 * each must give.
 */
#include "platform/foundation/Error.h"
#include "platform/foundation/InstanceSpawn.h"
#include "platform/foundation/RelaunchMarker.h"
#include "platform/foundation/UniqueDescriptor.h"
#include "tests/support/CaseName.h"
#include "tests/support/TemporaryFolder.h"
#include "tests/support/TestChild.h"
#include "tests/support/ThrownError.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <pthread.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <string>

namespace platform {
namespace {

namespace fs = std::filesystem;
using corvane::test::ScopedEnvironment;
using corvane::test::TemporaryFolder;
using corvane::test::TestChildSetup;
using corvane::test::WatchedProcess;

// The spawning thread blocks SIGTERM and the process ignores SIGUSR2, and a descriptor
// without close-on-exec is open: none of it may reach the new instance.
class HostileSpawner {
public:
    // Opened without O_CLOEXEC, so a plain fork and exec would hand it to the child.
    HostileSpawner() : descriptor_(::open("/dev/null", O_RDONLY)) {
        sigset_t term;
        sigemptyset(&term);
        sigaddset(&term, SIGTERM);
        // The signal mask belongs to the thread, so the object must be destroyed on the thread
        // that made it. Blocked signals survive exec, which is why a child could come up deaf to
        // SIGTERM.
        pthread_sigmask(SIG_BLOCK, &term, &previousMask_);
        struct sigaction ignore {};
        // Caught signals return to their default on exec, but ignored ones stay ignored.
        ignore.sa_handler = SIG_IGN;
        sigaction(SIGUSR2, &ignore, &previousUsr2_);
    }
    ~HostileSpawner() {
        sigaction(SIGUSR2, &previousUsr2_, nullptr);
        pthread_sigmask(SIG_SETMASK, &previousMask_, nullptr);
    }
    // A copy would restore the saved signal state twice.
    HostileSpawner(const HostileSpawner&) = delete;
    HostileSpawner& operator=(const HostileSpawner&) = delete;

    int descriptor() const { return descriptor_.get(); }

private:
    platform::UniqueDescriptor descriptor_;
    sigset_t previousMask_{};
    struct sigaction previousUsr2_ {};
};

TEST(InstanceSpawn, StartsTheProgramAloneInASessionOfItsOwnMarkedAsRelaunched) {
    const TemporaryFolder folder;
    const TestChildSetup setup(folder / "report", "die");
    // A marker left from an earlier relaunch: the child must see "1" exactly once, while our own
    // value stays "0".
    const ScopedEnvironment stale(std::string(relaunchMarkerName), "0");
    const ScopedEnvironment probe("CORVANE_TEST_CHILD_PROBE", "inherited value");
    std::optional<ChildProcessHandle> child;
    int strayDescriptor = -1;
    {
        // Lives only across the spawn, so the rest of the test runs with normal signal handling.
        // The descriptor number is kept for the failure message.
        const HostileSpawner spawner;
        strayDescriptor = spawner.descriptor();
        child = spawnInstance(corvane::test::testChildProgram);
    }
    const WatchedProcess watched(child->pid());
    const auto report = setup.waitUntilReady();

    EXPECT_EQ(report.number("pid"), child->pid());
    // The child is a direct one, with no process in between, so we can wait for it and read its
    // exit status.
    EXPECT_EQ(report.number("ppid"), ::getpid());
    EXPECT_EQ(report["arguments"], "0");
    EXPECT_EQ(report["argv0"], corvane::test::testChildProgram.string());
    EXPECT_EQ(report["marker"], "1");
    EXPECT_EQ(report["markers"], "1") << "the stale marker is replaced, not doubled";
    EXPECT_EQ(report["probe"], "inherited value");
    // A session leader's session id equals its pid. That detaches it from our session and its
    // terminal.
    EXPECT_EQ(report.number("sid"), child->pid()) << "it leads a session of its own";
    EXPECT_NE(report.number("sid"), ::getsid(0));
    EXPECT_EQ(report.number("pgid"), child->pid());
    EXPECT_EQ(report["descriptors"], "none") << "descriptor " << strayDescriptor << " leaked";
    EXPECT_EQ(report["blocked"], "none");
    EXPECT_EQ(report["ignored"], "none");
    EXPECT_STREQ(std::getenv(std::string(relaunchMarkerName).c_str()), "0") << "our own environment is untouched";

    EXPECT_TRUE(child->sendSignal(SIGTERM)) << "it hears SIGTERM although the spawning thread blocked it";
    EXPECT_TRUE(watched.waitUntilEnded());
    EXPECT_TRUE(child->hasTerminated());
    // 128 + 15 = 143: it died of SIGTERM itself.
    EXPECT_EQ(child->exitStatus(), 128 + SIGTERM);
}

struct SpawnFailure {
    const char* name;
    const char* executable;  // "<folder>" stands for the test's temporary folder
    int error;
};

class InstanceSpawnFailure : public ::testing::TestWithParam<SpawnFailure> {};

TEST_P(InstanceSpawnFailure, ThrowsThePosixError) {
    const TemporaryFolder folder;
    corvane::test::writeFile(folder / "not-executable", "#!/bin/sh\n");
    std::string executable = GetParam().executable;
    // The placeholder is 8 characters long, so with /tmp/x "<folder>/missing" becomes
    // "/tmp/x/missing". Paths without it, such as the relative one, pass through unchanged.
    if (executable.starts_with("<folder>")) executable.replace(0, 8, folder.path().string());

    EXPECT_EQ(corvane::test::thrownCode(NSPOSIXErrorDomain, [&] { spawnInstance(executable); }), GetParam().error);
}

// A relative path is refused as an invalid argument, not reported as missing. A folder gives
// EACCES just like a file without the execute bit, because exec refuses both that way.
INSTANTIATE_TEST_SUITE_P(
    Executables, InstanceSpawnFailure,
    ::testing::Values(SpawnFailure{"relative", "bin/corvane", EINVAL},
                      SpawnFailure{"missing", "<folder>/missing", ENOENT},
                      SpawnFailure{"notExecutable", "<folder>/not-executable", EACCES},
                      SpawnFailure{"folder", "<folder>", EACCES}),
    corvane::test::CaseName{});

}  // namespace
}  // namespace platform
