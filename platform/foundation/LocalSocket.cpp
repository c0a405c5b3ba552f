/*
 * Sets up, accepts and uses local stream sockets that never block in the call itself. A listener
 * is bound, identified by device and inode, restricted and only then opened to clients; the same
 * identity later decides whether its file may be removed. The transfer functions try the operation
 * first, and those with a deadline poll only after the socket reports that it is not ready.
 * Interrupted calls are repeated, and setup failures of a listener are thrown while the others are
 * returned.
 */
#include "platform/foundation/LocalSocket.h"

#include "platform/foundation/PosixError.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <poll.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>

namespace platform {
namespace {

sockaddr_un addressOf(const std::filesystem::path& path) {
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    const std::string& name = path.native();
    // A name that does not fit would be cut, and the socket would land elsewhere.
    if (name.empty() || name.size() >= sizeof address.sun_path) throwPosixError(ENAMETOOLONG);
    // The extra byte copies the terminating null, for which the check above left room.
    std::memcpy(address.sun_path, name.c_str(), name.size() + 1);
    return address;
}

UniqueDescriptor makeSocket() {
    // Both flags are set at creation, so no program started from another thread can inherit the
    // socket in between.
    UniqueDescriptor socket(::socket(AF_UNIX, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0));
    if (!socket.isOpen()) throwPosixError(errno);
    return socket;
}

// A socket file whose listener is gone is taken away; anything else stays where it is.
void clearStaleSocket(const std::filesystem::path& path) {
    // lstat, not stat: a symbolic link at the path is judged as a link and refused, not followed
    // to a socket.
    struct stat status {};
    if (::lstat(path.c_str(), &status) != 0) {
        if (errno == ENOENT) return;
        throwPosixError(errno);
    }
    if (!S_ISSOCK(status.st_mode)) throwPosixError(EEXIST);
    // ENOENT here means the file went away after the lstat, which is the wanted result.
    if (::unlink(path.c_str()) != 0 && errno != ENOENT) throwPosixError(errno);
}

int remainingMilliseconds(std::chrono::steady_clock::time_point deadline) {
    // Rounded up, so 0.4 ms left becomes 1 and the last wait does not turn into a busy loop of
    // zero timeouts. A deadline already passed gives 0, and a distant one is cut to 60'000.
    const auto left = std::chrono::ceil<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now());
    return static_cast<int>(std::clamp<long long>(left.count(), 0, 60'000));
}

// Waits for `events` on the socket until `deadline`; false when the time ran out.
bool waitFor(int socket, short events, std::chrono::steady_clock::time_point deadline) {
    for (;;) {
        pollfd entry{socket, events, 0};
        const int ready = ::poll(&entry, 1, remainingMilliseconds(deadline));
        // An error or hang-up on the socket also counts as ready; the caller's next send or recv
        // then reports it.
        if (ready > 0) return true;
        if (ready == 0) {
            // A timeout may come from the one-minute cap. With 90 seconds left, the first poll
            // ends after 60 and the loop waits for the remaining 30.
            if (std::chrono::steady_clock::now() >= deadline) return false;
            continue;
        }
        if (errno != EINTR) return false;
    }
}

}  // namespace

std::optional<uid_t> peerUser(int socket) {
    ucred peer{};
    socklen_t size = sizeof peer;
    if (::getsockopt(socket, SOL_SOCKET, SO_PEERCRED, &peer, &size) != 0 || size != sizeof peer) return std::nullopt;
    return peer.uid;
}

LocalListener LocalListener::listenAt(const std::filesystem::path& path, int backlog) {
    // Built before anything is touched, so a path that is too long throws without removing an
    // existing socket file.
    const sockaddr_un address = addressOf(path);
    LocalListener listener;
    listener.socket_ = makeSocket();
    // bind refuses a path that already exists, even when nobody listens there any more.
    clearStaleSocket(path);
    if (::bind(listener.socket_.get(), reinterpret_cast<const sockaddr*>(&address), sizeof address) != 0) {
        throwPosixError(errno);
    }
    // Until path_ is set, removeFile does nothing, so a failed bind leaves the file at the path
    // alone.
    listener.path_ = path;
    struct stat status {};
    if (::stat(path.c_str(), &status) != 0) {
        // Saved because closing the socket may change errno. With the socket closed, the
        // destructor does not try to match a file whose identity was never read.
        const int failure = errno;
        listener.socket_.reset();
        throwPosixError(failure);
    }
    listener.device_ = status.st_dev;
    listener.inode_ = status.st_ino;
    // From here on the destructor removes the file on every way out.
    if (::chmod(path.c_str(), 0600) != 0) throwPosixError(errno);
    // Clients are refused until this call, so none connects before the mode is 0600.
    if (::listen(listener.socket_.get(), backlog) != 0) throwPosixError(errno);
    return listener;
}

LocalListener& LocalListener::operator=(LocalListener&& other) noexcept {
    if (this != &other) {
        // Must run before the members are overwritten: the old path, device and inode are needed
        // to recognise the old file.
        removeFile();
        socket_ = std::move(other.socket_);
        path_ = std::move(other.path_);
        device_ = other.device_;
        inode_ = other.inode_;
    }
    return *this;
}

LocalListener::~LocalListener() { removeFile(); }

// Only our own file: one put there later by someone else is theirs to remove.
void LocalListener::removeFile() noexcept {
    if (!socket_.isOpen() || path_.empty()) return;
    struct stat status {};
    if (::lstat(path_.c_str(), &status) == 0 && status.st_dev == device_ && status.st_ino == inode_) {
        ::unlink(path_.c_str());
    }
    socket_.reset();
}

UniqueDescriptor LocalListener::accept(int& error) const {
    for (;;) {
        UniqueDescriptor connection(::accept4(socket_.get(), nullptr, nullptr, SOCK_NONBLOCK | SOCK_CLOEXEC));
        if (connection.isOpen()) {
            error = 0;
            return connection;
        }
        if (errno == EINTR) continue;
        // Both names for "not now" become EAGAIN, so callers test a single value.
        error = errno == EWOULDBLOCK ? EAGAIN : errno;
        return connection;
    }
}

UniqueDescriptor connectLocal(const std::filesystem::path& path, int& error) {
    error = 0;
    sockaddr_un address{};
    UniqueDescriptor socket;
    try {
        address = addressOf(path);
        socket = makeSocket();
    } catch (const Error& failure) {
        // The helpers throw, but this function reports by value, so the error's code becomes the
        // errno.
        error = static_cast<int>(failure.code());
        return {};
    }
    // A local connect is done or refused at once; only a full queue makes it wait.
    while (::connect(socket.get(), reinterpret_cast<const sockaddr*>(&address), sizeof address) != 0) {
        if (errno == EINTR) continue;
        error = errno == EWOULDBLOCK ? EAGAIN : errno;
        return {};
    }
    return socket;
}

bool sendAll(int socket, std::string_view bytes, std::chrono::steady_clock::time_point deadline) {
    while (!bytes.empty()) {
        // Without MSG_NOSIGNAL, a peer that has closed would raise SIGPIPE, which by default ends
        // the process. A short send is normal; the loop goes on with the rest.
        const ssize_t sent = ::send(socket, bytes.data(), bytes.size(), MSG_NOSIGNAL);
        if (sent > 0) {
            bytes.remove_prefix(static_cast<std::size_t>(sent));
            continue;
        }
        if (sent < 0 && errno == EINTR) continue;
        // The deadline counts only once the queue is full, so bytes that fit at once are sent even
        // after it has passed.
        if (sent < 0 && (errno == EAGAIN || errno == EWOULDBLOCK) && waitFor(socket, POLLOUT, deadline)) continue;
        return false;
    }
    return true;
}

std::optional<char> receiveByte(int socket, std::chrono::steady_clock::time_point deadline) {
    for (;;) {
        char byte = 0;
        const ssize_t count = ::recv(socket, &byte, 1, 0);
        if (count == 1) return byte;
        // Zero means that the peer closed its end, so waiting longer would bring nothing.
        if (count == 0) return std::nullopt;
        if (errno == EINTR) continue;
        if ((errno == EAGAIN || errno == EWOULDBLOCK) && waitFor(socket, POLLIN, deadline)) continue;
        return std::nullopt;
    }
}

long receiveAvailable(int socket, std::span<char> buffer, int& error) {
    for (;;) {
        const ssize_t count = ::recv(socket, buffer.data(), buffer.size(), 0);
        if (count >= 0) {
            error = 0;
            return count;
        }
        if (errno == EINTR) continue;
        error = errno == EWOULDBLOCK ? EAGAIN : errno;
        return -1;
    }
}

// A single byte cannot be sent in part, so a full queue simply gives false and nothing is left
// over.
bool sendByte(int socket, char byte) {
    for (;;) {
        const ssize_t sent = ::send(socket, &byte, 1, MSG_NOSIGNAL);
        if (sent == 1) return true;
        if (sent < 0 && errno == EINTR) continue;
        return false;
    }
}

}  // namespace platform
