#pragma once

#include "platform/foundation/UniqueDescriptor.h"

#include <filesystem>
#include <optional>
#include <sys/types.h>

namespace platform {

// An exclusive advisory lock (flock) on a whole file, held for as long as the object holds
// its open descriptor. The kernel drops the lock when the holder closes the descriptor or
// dies, so a crashed holder never leaves a lock behind. Descriptors are opened close-on-exec:
// a program this process starts must not inherit, and so keep, a lock of ours.
//
// flock locks belong to the open file, not to the process: a second open of the same file
// in this process is refused like any other holder.
class FileLock {
public:
    // Opens `file` read-write, creating it with `mode` when absent and refusing a symbolic
    // link at its last component (ELOOP), then locks it without waiting. Returns nothing
    // when the lock is held elsewhere (EWOULDBLOCK); any other failure of the open or of the
    // lock is thrown as its POSIX error, and nothing stays open.
    static std::optional<FileLock> tryAcquire(const std::filesystem::path& file, mode_t mode);

    // Locks a descriptor this call takes over, whatever the outcome. `shared` asks for a
    // shared lock, which only an exclusive holder keeps away. Returns nothing when the lock
    // is held elsewhere (the descriptor is then closed); throws other failures likewise.
    static std::optional<FileLock> tryLock(int descriptor, bool shared = false);

    FileLock(FileLock&& other) noexcept = default;
    FileLock& operator=(FileLock&& other) noexcept;
    FileLock(const FileLock&) = delete;
    FileLock& operator=(const FileLock&) = delete;
    ~FileLock();

    int descriptor() const { return descriptor_.get(); }
    bool isHeld() const { return descriptor_.isOpen(); }

    // Unlocks, then closes. Later calls do nothing.
    void release() noexcept;

private:
    explicit FileLock(UniqueDescriptor descriptor) : descriptor_(std::move(descriptor)) {}
    UniqueDescriptor descriptor_;
};

}  // namespace platform
