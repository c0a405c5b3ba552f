/*
 * Reads the settings file and reports what was found at its path as a state. The path is examined
 * with lstat, opened without following a link, and examined again through the descriptor, since it
 * may change in between. Only a regular file then has its mode tightened and its content read.
 */
#include "platform/desktop/StoredSettingsFile.h"

#include "platform/foundation/Log.h"
#include "platform/foundation/PosixError.h"
#include "platform/foundation/ReadAll.h"
#include "platform/foundation/UniqueDescriptor.h"

#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace platform::desktop {
namespace {

using State = StoredSettingsFile::State;

StoredSettingsFile inTheWay(std::string what) { return {State::inTheWay, {}, 0, std::move(what)}; }
StoredSettingsFile unreadable(int error) { return {State::unreadable, {}, error, {}}; }

std::string kindOf(mode_t mode) {
    if (S_ISLNK(mode)) return "a symbolic link";
    if (S_ISDIR(mode)) return "a folder";
    return "a special file";
}

// Takes away what others may do and leaves the owner's bits: a file the user made read-only
// stays read-only (and so is never written over).
void makePrivate(int descriptor, mode_t mode) {
    // Mode 0644 has 044 for others and becomes 0600; 0400 is left alone. A failure is only logged,
    // and the file is still read.
    if ((mode & 077) == 0 || ::fchmod(descriptor, mode & 07700) == 0) return;
    const auto error = posixError(errno);
    Logger::forCategory("Settings").error({"The settings file could not be made private: ",
                                           error->localizedDescription()});
}

StoredSettingsFile readWhole(int descriptor) {
    try {
        const auto bytes = readAll(descriptor, kLargestSettingsFile);
        return {State::read, std::string(bytes.begin(), bytes.end()), 0, {}};
    } catch (const Error& error) {
        // The code travels on as an errno value, which load() hands to posixError.
        return unreadable(static_cast<int>(error.code()));
    }
}

StoredSettingsFile readOpened(int descriptor) {
    struct stat status {};
    if (::fstat(descriptor, &status) != 0) return unreadable(errno);
    // Swapped for something else since it was looked at.
    if (!S_ISREG(status.st_mode)) return inTheWay(kindOf(status.st_mode));
    makePrivate(descriptor, status.st_mode);
    return readWhole(descriptor);
}

}  // namespace

StoredSettingsFile readStoredSettingsFile(const std::filesystem::path& file) {
    struct stat status {};
    if (::lstat(file.c_str(), &status) != 0) {
        // Only a path that does not exist counts as absent. Other failures, such as a folder that
        // may not be searched, say nothing about what is there.
        if (errno == ENOENT) return {};
        return inTheWay("a path that cannot be looked at (" + posixError(errno)->localizedDescription() + ")");
    }
    if (!S_ISREG(status.st_mode)) return inTheWay(kindOf(status.st_mode));
    // O_NONBLOCK keeps the call from waiting on a FIFO put there since lstat, and O_NOFOLLOW makes
    // a link fail with ELOOP.
    const UniqueDescriptor descriptor(::open(file.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC));
    if (!descriptor.isOpen()) return errno == ELOOP ? inTheWay("a symbolic link") : unreadable(errno);
    return readOpened(descriptor.get());
}

}  // namespace platform::desktop
