/*
 * Points descriptor 2 at an in-memory file and later back at a duplicate of the original. The
 * members are filled only after the swap has succeeded, so an open saved_ tells the destructor
 * there is something to restore.
 */
#include "platform/foundation/StandardErrorCapture.h"

#include <cerrno>
#include <cstdio>
#include <fcntl.h>
#include <sys/mman.h>
#include <unistd.h>

namespace platform {
namespace {

int duplicateRetryingInterrupts(int from, int to) {
    for (;;) {
        const int result = ::dup2(from, to);
        if (result >= 0 || errno != EINTR) return result;
    }
}

}  // namespace

StandardErrorCapture::StandardErrorCapture() {
    // Text stdio still buffers belongs to the old destination, so it goes out before the swap.
    std::fflush(stderr);
    UniqueDescriptor file(::memfd_create("standard-error", MFD_CLOEXEC));
    UniqueDescriptor saved(::fcntl(STDERR_FILENO, F_DUPFD_CLOEXEC, 0));
    if (!file.isOpen() || !saved.isOpen() || duplicateRetryingInterrupts(file.get(), STDERR_FILENO) < 0) return;
    file_ = std::move(file);
    saved_ = std::move(saved);
}

StandardErrorCapture::~StandardErrorCapture() {
    if (!saved_.isOpen()) return;
    std::fflush(stderr);
    duplicateRetryingInterrupts(saved_.get(), STDERR_FILENO);
}

std::string StandardErrorCapture::text(std::size_t limit) const {
    if (!file_.isOpen()) return {};
    std::fflush(stderr);
    std::string text(limit, '\0');
    std::size_t size = 0;
    while (size < limit) {
        // Descriptor 2 shares this file's offset, so a plain read would move the place where the
        // next write lands; pread leaves it alone.
        const ssize_t count = ::pread(file_.get(), text.data() + size, limit - size, static_cast<off_t>(size));
        if (count < 0 && errno == EINTR) continue;
        if (count <= 0) break;
        size += static_cast<std::size_t>(count);
    }
    text.resize(size);
    return text;
}

}  // namespace platform
