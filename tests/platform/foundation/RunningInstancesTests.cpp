/*
 * Exercises a registry in which each running process holds an exclusively locked file in a private
 * folder. Registering makes such a file, and asking for another instance looks for locked files
 * other than the process's own, clearing away unlocked ones on the way. Child processes stand for
 * live instances, and hand-written files for ended ones. Further cases cover where the folder
 * lies, which names are skipped, and which folders are refused because others could get at them.
 */
#include "platform/foundation/RunningInstances.h"
#include "tests/platform/foundation/HoldingChild.h"
#include "tests/support/TemporaryFolder.h"
#include "tests/support/ThrownError.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <fcntl.h>
#include <optional>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace platform {
namespace {

namespace fs = std::filesystem;
using corvane::test::fileMode;
using corvane::test::HoldingChild;
using corvane::test::namesIn;
using corvane::test::ScopedEnvironment;
using corvane::test::TemporaryFolder;
using corvane::test::writeFile;

// The registration is static because it has to outlive the lambda: the child goes on holding the
// lock after the function has returned, until it ends. The registry is captured by value, so the
// child has its own.
HoldingChild childRegisteredIn(const RunningInstances& instances) {
    return HoldingChild([instances] {
        static std::optional<InstanceRegistration> registration;
        registration.emplace(instances.registerThisProcess());
    });
}

class RunningInstancesTest : public ::testing::Test {
protected:
    // Declared before instances, whose initialiser uses its path. The registry's folders are not
    // made here, which the tests of a missing registry rely on.
    TemporaryFolder runtime;
    RunningInstances instances{runtime / "app.corvane.Corvane" / "instances"};
};

TEST(RunningInstancesFolder, LivesInTheRuntimeFolderElseInThePrivateCache) {
    // Set for both parts, so the first one shows that the runtime folder wins over a usable cache.
    const ScopedEnvironment cache("XDG_CACHE_HOME", "/home/someone/.cache");
    {
        const ScopedEnvironment runtime("XDG_RUNTIME_DIR", "/run/user/1000");
        EXPECT_EQ(RunningInstances::forBundle("app.corvane.Corvane").folder(),
                  fs::path("/run/user/1000/app.corvane.Corvane/instances"));
    }
    using Value = std::optional<std::string>;
    // An unset variable and a relative path are both passed over in favour of the cache folder.
    for (const Value& unusable : {Value(), Value("run")}) {
        const ScopedEnvironment runtime("XDG_RUNTIME_DIR", unusable);
        EXPECT_EQ(RunningInstances::forBundle("app.corvane.Corvane").folder(),
                  fs::path("/home/someone/.cache/app.corvane.Corvane/instances"));
    }
}

TEST(RunningInstancesFolder, RefusesAnIdentifierThatIsNoSingleFolderName) {
    // Joined to a path, the first three would name the parent folder itself or the one above it,
    // and the last spans several levels.
    for (const char* identifier : {"", ".", "..", "app/../x"}) {
        const auto error = corvane::test::thrownError([&] { RunningInstances::forBundle(identifier); });
        ASSERT_TRUE(error) << identifier;
        EXPECT_EQ(error->code(), EINVAL) << identifier;
    }
}

TEST_F(RunningInstancesTest, ARegistrationIsAPrivateLockedFileThatGoesWithIt) {
    // Optional, so that reset() can end the registration in the middle of the test.
    std::optional<InstanceRegistration> registration(instances.registerThisProcess());
    EXPECT_EQ(fileMode(instances.folder()), 0700U);
    EXPECT_EQ(fileMode(instances.folder().parent_path()), 0700U);
    EXPECT_EQ(fileMode(registration->file()), 0600U);
    EXPECT_EQ(namesIn(instances.folder()), std::vector<std::string>{registration->file().filename().string()});
    EXPECT_TRUE(registration->file().filename().string().starts_with(std::to_string(::getpid()) + "-"));

    // A flock belongs to the open file, not to the process, so a second open here meets the
    // registration's lock as a stranger would. LOCK_NB makes the attempt fail instead of waiting.
    const int probe = ::open(registration->file().c_str(), O_RDONLY | O_CLOEXEC);
    ASSERT_GE(probe, 0);
    EXPECT_NE(::flock(probe, LOCK_SH | LOCK_NB), 0) << "the file is locked exclusively";
    ::close(probe);

    EXPECT_FALSE(instances.isAnotherRunning()) << "this process's own registration is not another instance";
    registration.reset();
    EXPECT_TRUE(namesIn(instances.folder()).empty());
}

TEST_F(RunningInstancesTest, AnotherProcessRunsUntilItDiesAndItsFileIsThenCleanedUp) {
    HoldingChild child = childRegisteredIn(instances);
    const auto own = instances.registerThisProcess();

    EXPECT_TRUE(instances.isAnotherRunning());
    EXPECT_TRUE(instances.isAnotherRunning()) << "asking leaves the other instance's file alone";
    EXPECT_EQ(namesIn(instances.folder()).size(), 2U);

    // The lock goes with the process while its file stays behind; the next question finds that
    // file unlocked and removes it, leaving one name of two.
    child.kill();
    EXPECT_FALSE(instances.isAnotherRunning());
    EXPECT_EQ(namesIn(instances.folder()), std::vector<std::string>{own.file().filename().string()});
}

TEST_F(RunningInstancesTest, OneLiveInstanceAmongTheTracesOfEndedOnesIsFound) {
    // The returned registration is destroyed at the end of the statement, but the folder it made
    // stays for the files written next.
    instances.registerThisProcess();  // made and let go: no trace
    writeFile(instances.folder() / "1-ended", "");
    writeFile(instances.folder() / "2-ended", "");
    EXPECT_FALSE(instances.isAnotherRunning());
    EXPECT_TRUE(namesIn(instances.folder()).empty()) << "files nobody holds are traces of ended instances";

    // One trace beside one live file: meeting an unlocked file must not end the search.
    writeFile(instances.folder() / "3-ended", "");
    HoldingChild child = childRegisteredIn(instances);
    EXPECT_TRUE(instances.isAnotherRunning());
}

// What crashed instances leave behind is swept at once, however much of it there is; a live
// instance's file and one being registered stay.
TEST_F(RunningInstancesTest, RemovingEndedInstancesClearsEveryTraceAndKeepsLiveOnes) {
    HoldingChild child = childRegisteredIn(instances);
    // Taken while the child holds its registration, so that the sweep can be checked to leave
    // exactly this name.
    const auto live = namesIn(instances.folder());
    ASSERT_EQ(live.size(), 1U);
    for (int ended = 1; ended <= 51; ++ended) writeFile(instances.folder() / (std::to_string(ended) + "-ended"), "");
    writeFile(instances.folder() / ".77-being-registered", "");

    instances.removeEnded();
    // The hidden name comes first because '.' sorts before the digits of a process id.
    EXPECT_EQ(namesIn(instances.folder()), (std::vector<std::string>{".77-being-registered", live.front()}));
    EXPECT_TRUE(instances.isAnotherRunning());
}

TEST_F(RunningInstancesTest, RemovingEndedInstancesWithoutARegistryCreatesNothing) {
    instances.removeEnded();
    EXPECT_FALSE(fs::exists(runtime / "app.corvane.Corvane"));
}

// A file that is being registered is hidden until it is locked; a hidden file is never
// taken for an instance nor removed, and what is not a plain file is left alone.
TEST_F(RunningInstancesTest, HiddenNamesLinksAndFoldersAreNotInstances) {
    fs::create_directories(instances.folder());
    // create_directories leaves the mode to the umask, and a folder that others may write to is
    // refused with an error instead of an answer.
    fs::permissions(instances.folder(), fs::perms::owner_all, fs::perm_options::replace);
    const auto hidden = instances.folder() / ".77-being-registered";
    writeFile(hidden, "");
    const int holder = ::open(hidden.c_str(), O_RDONLY | O_CLOEXEC);
    // Locked like a live instance's file, so only the leading dot can be the reason that it is not
    // counted.
    ASSERT_EQ(::flock(holder, LOCK_EX), 0);
    fs::create_directory(instances.folder() / "5-folder");
    writeFile(runtime / "elsewhere", "");
    // Followed, this link would lead to a plain unlocked file, which looks like the trace of an
    // ended instance.
    fs::create_symlink(runtime / "elsewhere", instances.folder() / "6-link");

    EXPECT_FALSE(instances.isAnotherRunning());
    EXPECT_EQ(namesIn(instances.folder()), (std::vector<std::string>{".77-being-registered", "5-folder", "6-link"}));
    ::close(holder);
}

TEST_F(RunningInstancesTest, AMissingRegistryMeansNoneAndCreatesNothing) {
    EXPECT_FALSE(instances.isAnotherRunning());
    EXPECT_FALSE(fs::exists(runtime / "app.corvane.Corvane"));
}

// Whoever else could put a locked file into the folder could keep our start-up waiting.
TEST_F(RunningInstancesTest, RefusesAFolderThatIsNotThisUsersAlone) {
    const auto owner = instances.folder().parent_path();
    // Gives both error codes, registering first, such as "1/1" when both fail with EPERM, or
    // "accepted" as soon as one of the calls goes through.
    const auto refusal = [&] {
        const auto registering = corvane::test::thrownError([&] { instances.registerThisProcess(); });
        const auto asking = corvane::test::thrownError([&] { instances.isAnotherRunning(); });
        if (!registering || !asking) return std::string("accepted");
        return std::to_string(registering->code()) + "/" + std::to_string(asking->code());
    };

    fs::create_directory(runtime / "real");
    // The link leads to a real folder, so only the link itself can be the cause of the refusal.
    fs::create_directory_symlink(runtime / "real", owner);
    EXPECT_EQ(refusal(), std::to_string(ELOOP) + "/" + std::to_string(ELOOP)) << "a link in place of the folder";
    // Removes the link and not the folder it points to, freeing the name for the next case.
    fs::remove(owner);

    writeFile(owner, "");
    EXPECT_EQ(refusal(), std::to_string(ENOTDIR) + "/" + std::to_string(ENOTDIR)) << "a file in place of the folder";
    fs::remove(owner);

    fs::create_directories(instances.folder());
    // The outer folder gets a proper mode, so that the group's write permission on the inner one
    // is all that is wrong.
    fs::permissions(owner, fs::perms::owner_all, fs::perm_options::replace);
    fs::permissions(instances.folder(), static_cast<fs::perms>(0770), fs::perm_options::replace);
    EXPECT_EQ(refusal(), std::to_string(EPERM) + "/" + std::to_string(EPERM)) << "a folder others may write to";
    // With only the mode put right the folder is accepted, which shows that the mode was the
    // reason.
    fs::permissions(instances.folder(), fs::perms::owner_all, fs::perm_options::replace);
    EXPECT_EQ(refusal(), "accepted");

    if (::geteuid() != 0) GTEST_SKIP() << "giving a folder to another user needs root";
    // The mode stays 0700, so this refusal rests on the owner alone.
    ASSERT_EQ(::chown(instances.folder().c_str(), 65534, 65534), 0);
    EXPECT_EQ(refusal(), std::to_string(EPERM) + "/" + std::to_string(EPERM)) << "a folder of another user";
}

TEST_F(RunningInstancesTest, TwoRegistrationsOfOneProcessAreDistinctFiles) {
    // Both names begin with the same process id, so what follows it has to differ.
    const auto first = instances.registerThisProcess();
    const auto second = instances.registerThisProcess();
    EXPECT_NE(first.file(), second.file());
    EXPECT_EQ(namesIn(instances.folder()).size(), 2U);
    // Both files are locked, yet by this process; a lock alone does not make another instance.
    EXPECT_FALSE(instances.isAnotherRunning());
}

}  // namespace
}  // namespace platform
