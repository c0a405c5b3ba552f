#include "platform/foundation/JournalSocket.h"

#include <cstring>
#include <mutex>
#include <optional>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

namespace platform {
namespace {

struct JournalState {
    std::mutex mutex;
    std::string path = kJournalSocketPath;
    std::optional<bool> available;
};

JournalState& journalState() {
    static JournalState state;
    return state;
}

}  // namespace

bool journalListensAt(const std::string& path) {
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    if (path.empty() || path.size() >= sizeof(address.sun_path)) return false;
    std::memcpy(address.sun_path, path.c_str(), path.size() + 1);
    const int descriptor = ::socket(AF_UNIX, SOCK_DGRAM | SOCK_CLOEXEC, 0);
    if (descriptor < 0) return false;
    // A datagram connect only names the peer: it fails at once when nothing is bound there
    // (ENOENT, ECONNREFUSED) or the path is no socket, and never waits for the peer.
    const bool connected = ::connect(descriptor, reinterpret_cast<const sockaddr*>(&address), sizeof(address)) == 0;
    ::close(descriptor);
    return connected;
}

bool journalIsAvailable() {
    auto& state = journalState();
    std::lock_guard lock(state.mutex);
    if (!state.available) state.available = journalListensAt(state.path);
    return *state.available;
}

std::string exchangeJournalSocketPath(std::string path) {
    auto& state = journalState();
    std::lock_guard lock(state.mutex);
    state.available.reset();
    return std::exchange(state.path, std::move(path));
}

}  // namespace platform
