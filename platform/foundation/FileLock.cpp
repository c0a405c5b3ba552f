/*
 * Takes a flock without waiting and ties it to an owned descriptor. tryAcquire opens the file and
 * passes the descriptor to tryLock, which wraps it in a FileLock, returns nothing when another
 * holder has the lock, or throws.
 */
#include "platform/foundation/FileLock.h"

#include "platform/foundation/PosixError.h"

#include <cerrno>
#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>
#include <utility>

namespace platform {

std::optional<FileLock> FileLock::tryAcquire(const std::filesystem::path& file, mode_t mode) {
    const int descriptor = ::open(file.c_str(), O_RDWR | O_CREAT | O_NOFOLLOW | O_CLOEXEC, mode);
    if (descriptor < 0) throwPosixError(errno);
    return tryLock(descriptor);
}

std::optional<FileLock> FileLock::tryLock(int taken, bool shared) {
    // Owned before the first attempt, so the refused and the throwing paths give it up too.
    UniqueDescriptor descriptor(taken);
    const int operation = (shared ? LOCK_SH : LOCK_EX) | LOCK_NB;
    int result = 0;
    do {
        result = ::flock(descriptor.get(), operation);
    } while (result != 0 && errno == EINTR);
    if (result == 0) return FileLock(std::move(descriptor));
    const int failure = errno;
    // Compared by its symbol: the number differs between systems.
    if (failure == EWOULDBLOCK) return std::nullopt;
    throwPosixError(failure);
}

FileLock& FileLock::operator=(FileLock&& other) noexcept {
    if (this != &other) {
        release();
        descriptor_ = std::move(other.descriptor_);
    }
    return *this;
}

FileLock::~FileLock() { release(); }

// The explicit unlock matters when a forked child still has a copy of the descriptor: closing ours
// alone would leave the lock held.
void FileLock::release() noexcept {
    if (!descriptor_.isOpen()) return;
    ::flock(descriptor_.get(), LOCK_UN);
    descriptor_.reset();
}

}  // namespace platform
