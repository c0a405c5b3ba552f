/*
 * Exercises listening and connecting on local stream sockets through real socket files in a
 * temporary folder. A client connects to a listener, and the two ends exchange a byte and report
 * each other's user. Further cases vary what stands at the path beforehand, or move the file while
 * the listener lives, and read the outcome from the file system and errno values.
 */
#include "platform/foundation/LocalSocket.h"
#include "tests/support/TemporaryFolder.h"
#include "tests/support/ThrownError.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <optional>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

namespace platform {
namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;
using corvane::test::TemporaryFolder;

// Drops the new listener at once, so a success leaves nothing listening. The result is the thrown
// error's code, or nullopt when nothing was thrown.
std::optional<int> listeningError(const fs::path& path) {
    const auto error = corvane::test::thrownError([&] { LocalListener::listenAt(path, 4); });
    return error ? std::optional<int>(static_cast<int>(error->code())) : std::nullopt;
}

TEST(LocalListener, TakesTheConnectionsOfItsPathAndTellsTheirUser) {
    TemporaryFolder folder;
    const auto listener = LocalListener::listenAt(folder / "socket", 4);
    EXPECT_EQ(corvane::test::fileMode(folder / "socket"), 0600U);
    int error = 0;
    const auto client = connectLocal(folder / "socket", error);
    ASSERT_TRUE(client.isOpen()) << error;
    EXPECT_EQ(peerUser(client.get()), ::getuid()) << "the listener's user";
    const auto served = listener.accept(error);
    ASSERT_TRUE(served.isOpen()) << error;
    EXPECT_EQ(peerUser(served.get()), ::getuid()) << "the client's user";
    ASSERT_TRUE(sendByte(served.get(), 'k'));
    EXPECT_EQ(receiveByte(client.get(), std::chrono::steady_clock::now() + 30s), 'k');
    // The one pending connection has been taken, so a second accept must come back with EAGAIN
    // instead of waiting.
    EXPECT_FALSE(listener.accept(error).isOpen());
    EXPECT_EQ(error, EAGAIN);
}

// A socket file nobody listens on is what a crash leaves: it is replaced. Anything else at
// the path is someone's and stays.
TEST(LocalListener, ReplacesAStaleSocketAndNothingElse) {
    TemporaryFolder folder;
    {
        // Closing a bound descriptor does not unlink its file, so this block leaves a socket file
        // behind.
        const int stale = ::socket(AF_UNIX, SOCK_STREAM, 0);
        sockaddr_un address{};
        address.sun_family = AF_UNIX;
        const std::string path = (folder / "socket").string();
        // copy() adds no terminator; the zero-initialised address supplies it while the path is
        // shorter than sun_path.
        path.copy(address.sun_path, path.size());
        ASSERT_EQ(::bind(stale, reinterpret_cast<const sockaddr*>(&address), sizeof address), 0);
        ::close(stale);
    }
    EXPECT_EQ(listeningError(folder / "socket"), std::nullopt);

    fs::create_directory(folder / "folder");
    corvane::test::writeFile(folder / "file", "mine");
    EXPECT_EQ(listeningError(folder / "folder"), EEXIST);
    EXPECT_EQ(listeningError(folder / "file"), EEXIST);
    EXPECT_TRUE(fs::is_directory(folder / "folder"));
    EXPECT_EQ(corvane::test::readFile(folder / "file"), "mine");
    // 200 characters exceed the 108 bytes Linux gives sun_path, whatever the folder is called.
    EXPECT_EQ(listeningError(folder / std::string(200, 'x')), ENAMETOOLONG);
}

TEST(LocalListener, RemovesItsOwnFileOnlyWhenItGoes) {
    TemporaryFolder folder;
    std::optional<LocalListener> first(LocalListener::listenAt(folder / "socket", 4));
    first.reset();
    EXPECT_FALSE(fs::exists(folder / "socket"));

    first.emplace(LocalListener::listenAt(folder / "socket", 4));
    // The path now names a different file, so the listener must recognise its own file and not go
    // by the name alone.
    fs::rename(folder / "socket", folder / "moved");
    corvane::test::writeFile(folder / "socket", "someone else's");
    first.reset();
    EXPECT_EQ(corvane::test::readFile(folder / "socket"), "someone else's");
}

TEST(ConnectLocal, NamesWhyThereIsNoListener) {
    TemporaryFolder folder;
    int error = 0;
    EXPECT_FALSE(connectLocal(folder / "missing", error).isOpen());
    EXPECT_EQ(error, ENOENT);
    {
        const auto listener = LocalListener::listenAt(folder / "socket", 4);
        // Renaming keeps the file from being removed with its listener, which gives ECONNREFUSED
        // where a missing file gives ENOENT.
        fs::rename(folder / "socket", folder / "kept");
    }
    EXPECT_FALSE(connectLocal(folder / "kept", error).isOpen());
    EXPECT_EQ(error, ECONNREFUSED);
}

}  // namespace
}  // namespace platform
