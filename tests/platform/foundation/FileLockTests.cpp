/*
 * Checks that FileLock lets one holder at a time have a file, across processes and within one, and
 * that the lock ends with release, with the last owner or with the holder's death. Rivals are real
 * processes: a forked HoldingChild or the flock tool. A busy lock comes back as an empty optional,
 * while other failures are thrown as POSIX errors. The lock file itself stays on disk.
 */
#include "platform/foundation/FileLock.h"
#include "tests/platform/foundation/HoldingChild.h"
#include "tests/support/PollUntil.h"
#include "tests/support/TemporaryFolder.h"
#include "tests/support/ThrownError.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <fcntl.h>
#include <optional>
#include <sys/stat.h>
#include <unistd.h>

namespace platform {
namespace {

namespace fs = std::filesystem;
using corvane::test::HoldingChild;
using corvane::test::TemporaryFolder;
using corvane::test::fileMode;

// The child keeps the lock in a variable that lives as long as the child does.
HoldingChild childHolding(const fs::path& file) {
    return HoldingChild([file] {
        // Static, because the lambda returns before the child starts to wait and a local lock
        // would be released there. The variable is filled only in the forked child's memory.
        static std::optional<FileLock> held;
        held = FileLock::tryAcquire(file, 0600);
        // Ends up as the child's report, which makes the HoldingChild constructor throw in the
        // test.
        if (!held) throw std::runtime_error("the lock was busy");
    });
}

TEST(FileLock, AnotherProcessHoldingTheLockMakesItBusyUntilItDies) {
    TemporaryFolder folder;
    const auto file = folder / "reset.lock";
    HoldingChild child = childHolding(file);

    EXPECT_FALSE(FileLock::tryAcquire(file, 0600).has_value());
    EXPECT_FALSE(FileLock::tryAcquire(file, 0600).has_value()) << "a busy attempt must not change anything";

    // Also reaps the child, so its descriptors are closed before the next attempt.
    child.kill();
    auto lock = FileLock::tryAcquire(file, 0600);
    ASSERT_TRUE(lock.has_value()) << "a holder that died leaves no lock behind";
    EXPECT_TRUE(lock->isHeld());
}

TEST(FileLock, ASecondOpenInTheSameProcessIsRefusedUntilTheFirstIsReleased) {
    TemporaryFolder folder;
    const auto file = folder / "reset.lock";
    auto first = FileLock::tryAcquire(file, 0600);
    ASSERT_TRUE(first.has_value());
    // The lock belongs to the open file, not to the process. A classic fcntl record lock would let
    // the same process through here.
    EXPECT_FALSE(FileLock::tryAcquire(file, 0600).has_value());

    first->release();
    EXPECT_FALSE(first->isHeld());
    first->release();  // a second release does nothing
    // The lock obtained here is a temporary and is released again at the end of the statement.
    EXPECT_TRUE(FileLock::tryAcquire(file, 0600).has_value());
}

TEST(FileLock, MovingKeepsOneHolderAndTheLastOwnerReleases) {
    TemporaryFolder folder;
    const auto file = folder / "reset.lock";
    std::optional<FileLock> moved;
    {
        auto lock = FileLock::tryAcquire(file, 0600);
        ASSERT_TRUE(lock.has_value());
        // Only the contents move; the emptied lock is still destroyed at the end of the block and
        // must not release what it handed over.
        moved.emplace(std::move(*lock));
    }
    EXPECT_FALSE(FileLock::tryAcquire(file, 0600).has_value()) << "the moved-from lock released nothing";
    moved.reset();
    EXPECT_TRUE(FileLock::tryAcquire(file, 0600).has_value());
}

TEST(FileLock, CreatesTheFileWithItsModeAndLeavesItInPlace) {
    TemporaryFolder folder;
    const auto file = folder / "reset.lock";
    // With the umask cleared the file shows exactly the mode it was created with. Under 077 a file
    // created as 0666 would also come out as 0600 and hide the difference. The umask is
    // process-wide, so it is restored right after the attempt.
    const mode_t previous = ::umask(0);
    auto lock = FileLock::tryAcquire(file, 0600);
    ::umask(previous);
    ASSERT_TRUE(lock.has_value());
    EXPECT_EQ(fileMode(file), 0600U);
    lock->release();
    EXPECT_TRUE(fs::is_regular_file(file));
    EXPECT_EQ(fs::file_size(file), 0U);
}

// A program started from here must not inherit the descriptor, or it would keep our lock
// after we are gone.
TEST(FileLock, TheDescriptorIsClosedOnExec) {
    TemporaryFolder folder;
    auto lock = FileLock::tryAcquire(folder / "reset.lock", 0600);
    ASSERT_TRUE(lock.has_value());
    const int flags = ::fcntl(lock->descriptor(), F_GETFD);
    ASSERT_GE(flags, 0);
    EXPECT_NE(flags & FD_CLOEXEC, 0);
}

TEST(FileLock, RefusesALinkAndReportsOtherFailuresAsPosixErrors) {
    TemporaryFolder folder;
    fs::create_directory(folder / "target");
    // The link's target exists and is an ordinary file, so the refusal can only come from the link
    // itself.
    corvane::test::writeFile(folder / "target" / "file", "");
    fs::create_symlink(folder / "target" / "file", folder / "link");

    const auto linked = corvane::test::thrownError([&] { FileLock::tryAcquire(folder / "link", 0600); });
    ASSERT_TRUE(linked);
    EXPECT_EQ(linked->domain(), NSPOSIXErrorDomain);
    EXPECT_EQ(linked->code(), ELOOP);

    // The parent folder does not exist and is not created for the caller.
    const auto missing = corvane::test::thrownError([&] { FileLock::tryAcquire(folder / "none" / "x", 0600); });
    ASSERT_TRUE(missing);
    EXPECT_EQ(missing->code(), ENOENT);

    const auto folderItself = corvane::test::thrownError([&] { FileLock::tryAcquire(folder / "target", 0600); });
    ASSERT_TRUE(folderItself);
    EXPECT_EQ(folderItself->code(), EISDIR);
}

// Other programs take the same kind of lock: the flock tool, where the machine has it,
// holds the file and we see it busy.
TEST(FileLock, SeesALockTakenByTheFlockTool) {
    if (::access("/usr/bin/flock", X_OK) != 0) GTEST_SKIP() << "no flock tool on this machine";
    TemporaryFolder folder;
    const auto file = folder / "reset.lock";
    const auto ready = folder / "ready";
    // flock runs the command only once it has the lock, so the ready file proves that the lock is
    // held. exec lets sleep take the shell's place.
    const std::string command = ": > '" + ready.string() + "'; exec sleep 600";
    const pid_t tool = ::fork();
    ASSERT_GE(tool, 0);
    // The child must leave through exec or _exit; returning would run the rest of the test program
    // a second time.
    if (tool == 0) {
        ::setpgid(0, 0);  // the tool and its shell go together when the test ends them
        ::execl("/usr/bin/flock", "flock", "-x", file.c_str(), "/bin/sh", "-c", command.c_str(),
                static_cast<char*>(nullptr));
        ::_exit(127);
    }
    // Both results are stored and asserted only after the tool is killed and reaped, since a
    // failed ASSERT returns at once and would leave it running. The kill goes to the group and
    // also to the tool itself, in case the group was not yet set up.
    const bool started = corvane::test::pollUntil([&] { return fs::exists(ready); }, std::chrono::seconds(30));
    const bool busy = started && !FileLock::tryAcquire(file, 0600).has_value();
    ::kill(-tool, SIGKILL);
    ::kill(tool, SIGKILL);
    int status = 0;
    ::waitpid(tool, &status, 0);
    ASSERT_TRUE(started) << "the flock tool did not start";
    EXPECT_TRUE(busy);
}

}  // namespace
}  // namespace platform
