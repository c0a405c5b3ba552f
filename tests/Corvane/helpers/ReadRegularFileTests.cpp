/*
 * Exercises readRegularFile against real files, links, a pipe and a /proc entry in a temporary
 * folder. Successful reads are compared byte for byte, and refusals by the POSIX error code that
 * thrownCode extracts from the exception. The remaining tests check that a pipe does not block the
 * reader and that no descriptor stays open after success or failure.
 */
#include "Corvane/helpers/ReadRegularFile.h"

#include "tests/support/TemporaryFolder.h"
#include "tests/support/ThrownError.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <future>
#include <thread>

namespace corvane::helpers {
namespace {

namespace fs = std::filesystem;
using test::thrownCode;
using test::writeFile;

constexpr std::string_view kPosix = "NSPOSIXErrorDomain";

std::string asString(const std::vector<std::uint8_t>& bytes) { return {bytes.begin(), bytes.end()}; }

class ReadRegularFile : public ::testing::Test {
protected:
    test::TemporaryFolder folder_;
};

TEST_F(ReadRegularFile, ReadsAFileWholeUpToAndIncludingTheLimit) {
    const std::string content(200'000, 'c');  // several reads' worth
    writeFile(folder_ / "file", content);
    EXPECT_EQ(asString(readRegularFile(folder_ / "file", content.size())), content);
    // One byte below the size must fail, which fixes the limit as inclusive: 200,000 passes and
    // 199,999 does not.
    EXPECT_EQ(thrownCode(kPosix, [&] { readRegularFile(folder_ / "file", content.size() - 1); }), EFBIG);
    writeFile(folder_ / "empty", "");
    // A limit of 0 is valid and admits just an empty file.
    EXPECT_TRUE(readRegularFile(folder_ / "empty", 0).empty());
}

TEST_F(ReadRegularFile, FollowsLinksToRegularFilesOnly) {
    writeFile(folder_ / "target", "through the link");
    fs::create_symlink(folder_ / "target", folder_ / "link");
    EXPECT_EQ(asString(readRegularFile(folder_ / "link", 100)), "through the link");

    fs::create_directory(folder_ / "folder");
    fs::create_symlink(folder_ / "folder", folder_ / "folder-link");
    fs::create_symlink("/dev/zero", folder_ / "device-link");
    fs::create_symlink(folder_ / "nowhere", folder_ / "dangling");
    // The link is followed before the type is judged, so the codes describe the target: a folder
    // is EISDIR, a device EINVAL, and a missing target ENOENT.
    EXPECT_EQ(thrownCode(kPosix, [&] { readRegularFile(folder_ / "folder-link", 100); }), EISDIR);
    EXPECT_EQ(thrownCode(kPosix, [&] { readRegularFile(folder_ / "device-link", 100); }), EINVAL);
    EXPECT_EQ(thrownCode(kPosix, [&] { readRegularFile(folder_ / "dangling", 100); }), ENOENT);
}

// A pipe nobody writes to would hold a blocking open forever; the reader must not wait.
TEST_F(ReadRegularFile, RefusesAPipeWithoutWaitingForAWriter) {
    ASSERT_EQ(::mkfifo((folder_ / "pipe").c_str(), 0600), 0);
    fs::create_symlink(folder_ / "pipe", folder_ / "pipe-link");
    // The read runs on its own thread so that this one can give up on it after the timeout.
    auto refused = std::async(std::launch::async, [&] {
        return thrownCode(kPosix, [&] { readRegularFile(folder_ / "pipe-link", 100); });
    });
    if (refused.wait_for(std::chrono::seconds(30)) != std::future_status::ready) {
        // Unblock the stuck open so the test can end.
        const int writer = ::open((folder_ / "pipe").c_str(), O_WRONLY | O_CLOEXEC);
        // The future from std::async waits for its thread when destroyed, so leaving the test with
        // the reader still blocked would hang. Opening the write end lets the reader's open
        // return.
        if (writer >= 0) ::close(writer);
        FAIL() << "the read waited for a writer";
    }
    EXPECT_EQ(refused.get(), EINVAL);
}

TEST_F(ReadRegularFile, AFileThatGrowsPastTheLimitWhileReadIsRefused) {
    // A file the size check passes, then grows: /proc files report size 0 and stream more.
    EXPECT_EQ(thrownCode(kPosix, [] { readRegularFile("/proc/self/status", 10); }), EFBIG);
}

// POSIX hands out the lowest unused number, so opening and closing a file reveals it. The returned
// value is only a number to compare, no longer an open descriptor.
int lowestFreeDescriptor() {
    const int descriptor = ::open("/dev/null", O_RDONLY | O_CLOEXEC);
    ::close(descriptor);
    return descriptor;
}

TEST_F(ReadRegularFile, ClosesItsDescriptorOnEveryWayOut) {
    writeFile(folder_ / "file", "x");
    fs::create_directory(folder_ / "folder");
    const int before = lowestFreeDescriptor();
    // Each round takes one successful path and two failing ones. A descriptor leaked on one of
    // them would occupy the lowest free number and change the result below.
    for (int i = 0; i < 100; ++i) {
        EXPECT_EQ(readRegularFile(folder_ / "file", 1).size(), 1U);
        EXPECT_EQ(thrownCode(kPosix, [&] { readRegularFile(folder_ / "file", 0); }), EFBIG);
        EXPECT_EQ(thrownCode(kPosix, [&] { readRegularFile(folder_ / "folder", 1); }), EISDIR);
    }
    EXPECT_EQ(lowestFreeDescriptor(), before);
}

}  // namespace
}  // namespace corvane::helpers
