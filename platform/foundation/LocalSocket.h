#pragma once

#include "platform/foundation/UniqueDescriptor.h"

#include <chrono>
#include <filesystem>
#include <optional>
#include <span>
#include <string_view>
#include <sys/types.h>

namespace platform {

// Local (AF_UNIX) stream sockets, non-blocking and close-on-exec throughout. Failures are
// reported as errno values: EAGAIN means "not now" (nothing pending, or a full queue).

// The user of the process at the other end: for a connected client the listener's (as it
// was when it listened), for an accepted connection the client's. None when it cannot be
// asked.
std::optional<uid_t> peerUser(int socket);

// A socket listening at a path, which the file system names while the object lives.
class LocalListener {
public:
    // Binds at `path` and listens with a queue of `backlog` connections. A socket file left
    // at the path by a process that ended is replaced: the caller makes sure that no one
    // else listens there (it holds the path's lock). Anything else at the path is left and
    // refused (EEXIST), as is a path too long for a socket address (ENAMETOOLONG). The file
    // gets mode 0600. Throws the POSIX error of a failed step.
    static LocalListener listenAt(const std::filesystem::path& path, int backlog);

    LocalListener(LocalListener&& other) noexcept = default;
    LocalListener& operator=(LocalListener&& other) noexcept;
    LocalListener(const LocalListener&) = delete;
    LocalListener& operator=(const LocalListener&) = delete;
    // Closes, and removes the file when the path still names this socket.
    ~LocalListener();

    int descriptor() const { return socket_.get(); }
    const std::filesystem::path& path() const { return path_; }

    // One waiting connection, or a closed descriptor and the errno of the failed accept in
    // `error` (EAGAIN: none waits; EMFILE or ENFILE: no descriptor left for it).
    UniqueDescriptor accept(int& error) const;

private:
    LocalListener() = default;
    void removeFile() noexcept;

    UniqueDescriptor socket_;
    std::filesystem::path path_;
    dev_t device_ = 0;
    ino_t inode_ = 0;
};

// Starts a connection to the listener at `path`: the descriptor, or a closed one and the
// errno in `error` (ENOENT: no socket there; ECONNREFUSED: nobody listens on it; EAGAIN: its
// queue is full).
UniqueDescriptor connectLocal(const std::filesystem::path& path, int& error);

// Sends all of `bytes` before `deadline`; false when the time runs out or the peer is gone.
bool sendAll(int socket, std::string_view bytes, std::chrono::steady_clock::time_point deadline);

// Waits for one byte until `deadline`; none when the time runs out or the peer closed.
std::optional<char> receiveByte(int socket, std::chrono::steady_clock::time_point deadline);

// Reads what is there now, at most `buffer.size()` bytes, without waiting: the count (0:
// the peer closed), or -1 with the errno in `error` (EAGAIN: nothing yet).
long receiveAvailable(int socket, std::span<char> buffer, int& error);

// Writes one byte without waiting; false when it could not be written at once.
bool sendByte(int socket, char byte);

}  // namespace platform
