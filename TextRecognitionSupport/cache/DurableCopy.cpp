/*
 * Copies a file, a link or a whole folder tree and flushes the files and folders it writes.
 * copyItemDurably picks the routine by the item's type, and copyFolder calls it again for each
 * child, so a folder is flushed only after everything in it has been copied. The folder that holds
 * the topmost destination is not flushed here; a caller that needs the new name to last calls
 * flushFolder on it. An error stops the copy at once and leaves the partial result for the caller
 * to remove.
 */
#include "TextRecognitionSupport/cache/DurableCopy.h"

#include "platform/foundation/PosixError.h"
#include "platform/foundation/UniqueDescriptor.h"

#include <array>
#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <system_error>
#include <unistd.h>
#include <vector>

namespace corvane {
namespace fs = std::filesystem;
namespace {

// Throws open's failure; the descriptor closes on every path out.
platform::UniqueDescriptor openFile(const fs::path& path, int flags, mode_t mode = 0) {
    platform::UniqueDescriptor descriptor(::open(path.c_str(), flags, mode));
    if (!descriptor.isOpen()) platform::throwPosixError(errno);
    return descriptor;
}

// write may take less than it was given: if 40000 of 65536 bytes go out, the next round starts at
// byte 40000 with 25536 left. An interrupted call wrote nothing and is repeated with the same
// data.
void writeAll(int descriptor, const char* data, std::size_t size) {
    while (size > 0) {
        const ssize_t written = ::write(descriptor, data, size);
        if (written < 0) {
            if (errno == EINTR) continue;
            platform::throwPosixError(errno);
        }
        data += written;
        size -= static_cast<std::size_t>(written);
    }
}

void copyFile(const fs::path& source, const fs::path& destination, mode_t mode) {
    const auto input = openFile(source, O_RDONLY | O_NOFOLLOW | O_CLOEXEC);
    // O_EXCL makes an existing destination, even a dangling link, fail with EEXIST instead of
    // being overwritten. The mask strips the file type from the mode: 0100644 becomes 0644.
    auto output = openFile(destination, O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, mode & 07777);
    std::array<char, 64 * 1024> buffer{};
    for (;;) {
        const ssize_t count = ::read(input.get(), buffer.data(), buffer.size());
        if (count < 0) {
            if (errno == EINTR) continue;
            platform::throwPosixError(errno);
        }
        // Zero bytes mean the end of the file, so an empty source still yields an empty, flushed
        // copy.
        if (count == 0) break;
        writeAll(output.get(), buffer.data(), static_cast<std::size_t>(count));
    }
    // The umask may have taken bits away at creation.
    if (::fchmod(output.get(), mode & 07777) != 0 || ::fsync(output.get()) != 0) platform::throwPosixError(errno);
    output.closeChecked();
}

void copyLink(const fs::path& source, const fs::path& destination) {
    std::error_code error;
    fs::copy_symlink(source, destination, error);
    if (error) platform::throwPosixError(error.value());
}

// Collects bare names before any copying starts, so the caller can join each to both source and
// destination, and no directory stays open while the copy descends into subfolders. A failure to
// open or to advance ends the loop and is thrown after it.
std::vector<fs::path> children(const fs::path& folder) {
    std::vector<fs::path> result;
    std::error_code error;
    for (fs::directory_iterator it(folder, error), end; !error && it != end; it.increment(error)) {
        result.push_back(it->path().filename());
    }
    if (error) platform::throwPosixError(error.value());
    return result;
}

void copyFolder(const fs::path& source, const fs::path& destination, mode_t mode) {
    // Writable by us while it fills, whatever the source's bits; they are set at the end.
    if (::mkdir(destination.c_str(), S_IRWXU) != 0) platform::throwPosixError(errno);
    for (const auto& name : children(source)) RecognitionCache::copyItemDurably(source / name, destination / name);
    // Opened once the children are in place: flushing the folder is what makes their names last,
    // and setting the bits first lets the same flush cover them.
    const auto folder = openFile(destination, O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
    if (::fchmod(folder.get(), mode & 07777) != 0 || ::fsync(folder.get()) != 0) platform::throwPosixError(errno);
}

}  // namespace

void RecognitionCache::copyItemDurably(const fs::path& source, const fs::path& destination) {
    struct stat status {};
    // lstat describes a link itself; stat would report its target, and the link would be copied as
    // a file or folder.
    if (::lstat(source.c_str(), &status) != 0) platform::throwPosixError(errno);
    if (S_ISDIR(status.st_mode)) {
        copyFolder(source, destination, status.st_mode);
    } else if (S_ISREG(status.st_mode)) {
        copyFile(source, destination, status.st_mode);
    } else if (S_ISLNK(status.st_mode)) {
        copyLink(source, destination);
    } else {
        // Sockets, pipes and devices end here without being opened, as opening a pipe for reading
        // could wait forever for a writer. One of them inside a tree fails the whole copy.
        platform::throwPosixError(ENOTSUP);
    }
}

void RecognitionCache::flushFolder(const fs::path& folder) {
    const auto descriptor = openFile(folder, O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (::fsync(descriptor.get()) != 0) platform::throwPosixError(errno);
}

}  // namespace corvane
