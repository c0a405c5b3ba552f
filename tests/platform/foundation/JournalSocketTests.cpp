#include "platform/foundation/JournalSocket.h"
#include "platform/foundation/Log.h"
#include "platform/foundation/UniqueDescriptor.h"
#include "tests/support/TemporaryFolder.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <filesystem>
#include <functional>
#include <string>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

namespace platform {
namespace {

using corvane::test::readFile;
using corvane::test::TemporaryFolder;
using corvane::test::writeFile;

// A datagram socket bound at `path` for the lifetime of the object, as the journal's is.
class BoundSocket {
public:
    explicit BoundSocket(const std::filesystem::path& path) : descriptor_(::socket(AF_UNIX, SOCK_DGRAM, 0)) {
        sockaddr_un address{};
        address.sun_family = AF_UNIX;
        std::strncpy(address.sun_path, path.c_str(), sizeof(address.sun_path) - 1);
        bound_ = ::bind(descriptor_.get(), reinterpret_cast<const sockaddr*>(&address), sizeof(address)) == 0;
    }
    BoundSocket(const BoundSocket&) = delete;
    BoundSocket& operator=(const BoundSocket&) = delete;
    bool bound() const { return bound_; }

private:
    platform::UniqueDescriptor descriptor_;
    bool bound_ = false;
};

// What `run` writes to this process's standard error.
std::string standardErrorOf(const std::function<void()>& run, const std::filesystem::path& scratch) {
    std::fflush(stderr);
    const int saved = ::dup(STDERR_FILENO);
    const int file = ::open(scratch.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
    ::dup2(file, STDERR_FILENO);
    ::close(file);
    run();
    std::fflush(stderr);
    ::dup2(saved, STDERR_FILENO);
    ::close(saved);
    return readFile(scratch);
}

TEST(JournalSocket, ListensOnlyWhereASocketIsBound) {
    TemporaryFolder folder;
    const auto socketPath = folder / "journal.socket";
    {
        BoundSocket journal(socketPath);
        ASSERT_TRUE(journal.bound());
        EXPECT_TRUE(journalListensAt(socketPath));
    }
    // The socket file stays behind when its owner is gone: nothing takes entries there.
    ASSERT_TRUE(std::filesystem::exists(socketPath));
    EXPECT_FALSE(journalListensAt(socketPath));
    writeFile(folder / "file", "not a socket");
    EXPECT_FALSE(journalListensAt(folder / "file"));
    EXPECT_FALSE(journalListensAt(folder.path()));
    EXPECT_FALSE(journalListensAt(folder / "missing"));
    EXPECT_FALSE(journalListensAt(""));
}

// Where no journal runs, a notice or worse is the only record of what went wrong: it must
// reach standard error, still without its private values. Debug and info stay quiet.
TEST(JournalSocket, WithoutAJournalNoticesGoToStandardErrorRedacted) {
    TemporaryFolder folder;
    ScopedJournalSocketPath journal((folder / "no-journal.socket").string());
    const Logger logger("app.corvane.Test", "RecognitionCache");
    const auto written = standardErrorOf(
        [&] {
            logger.debug({"debug line"});
            logger.info({"info line"});
            logger.error({"Restoring the cache failed: ", privateValue("/home/someone/secret")});
            logger.notice({"Reset done"});
        },
        folder / "stderr");
    EXPECT_EQ(written,
              "[app.corvane.Test:RecognitionCache] Restoring the cache failed: <private>\n"
              "[app.corvane.Test:RecognitionCache] Reset done\n");
}

TEST(JournalSocket, WithAJournalListeningNothingGoesToStandardError) {
    TemporaryFolder folder;
    BoundSocket socket(folder / "journal.socket");
    ASSERT_TRUE(socket.bound());
    ScopedJournalSocketPath journal((folder / "journal.socket").string());
    const auto written = standardErrorOf([] { Logger("app.corvane.Test", "Test").error({"journal line"}); },
                                         folder / "stderr");
    EXPECT_EQ(written, "");
}

}  // namespace
}  // namespace platform
