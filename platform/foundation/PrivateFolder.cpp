/*
 * Opens folders and checks owner and mode on the open descriptor, not on the path, so the folder
 * judged is the one the caller gets even if the name is switched meanwhile.
 */
#include "platform/foundation/PrivateFolder.h"

#include "platform/foundation/PosixError.h"

#include <cerrno>
#include <cstdlib>
#include <fcntl.h>
#include <sys/stat.h>

namespace platform {
namespace {

constexpr mode_t kFolderMode = 0700;

bool isLink(int parent, const std::string& name) {
    struct stat status {};
    return ::fstatat(parent, name.c_str(), &status, AT_SYMLINK_NOFOLLOW) == 0 && S_ISLNK(status.st_mode);
}

void requirePrivateFolder(int folder) {
    struct stat status {};
    if (::fstat(folder, &status) != 0) throwPosixError(errno);
    requirePrivate(status);
}

}  // namespace

void requirePrivate(const struct stat& status) {
    if (status.st_uid != ::geteuid()) throwPosixError(EPERM);
    // Only write bits for others count: 0755 passes, 0775 is refused.
    if ((status.st_mode & (S_IWGRP | S_IWOTH)) != 0) throwPosixError(EPERM);
}

UniqueDescriptor openPrivateFolder(int parent, const std::string& name, bool create) {
    // EEXIST is no failure, as another process may have made the folder first; the checks below
    // judge whatever is there.
    if (create && ::mkdirat(parent, name.c_str(), kFolderMode) != 0 && errno != EEXIST) throwPosixError(errno);
    UniqueDescriptor folder(::openat(parent, name.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC));
    if (!folder.isOpen()) {
        if (errno == ENOENT && !create) return folder;
        // Linux reports a link as ENOTDIR when O_DIRECTORY joins O_NOFOLLOW, so a second look
        // tells a link from a plain file.
        throwPosixError(errno == ENOTDIR && isLink(parent, name) ? ELOOP : errno);
    }
    requirePrivateFolder(folder.get());
    return folder;
}

UniqueDescriptor openRuntimeFolder(std::filesystem::path* path) {
    const char* runtime = std::getenv("XDG_RUNTIME_DIR");
    if (runtime == nullptr || runtime[0] != '/') throwPosixError(ENOENT);
    UniqueDescriptor folder(::open(runtime, O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (!folder.isOpen()) throwPosixError(errno);
    requirePrivateFolder(folder.get());
    // Written only once the checks have passed, so a throw leaves the caller's path as it was.
    if (path != nullptr) *path = runtime;
    return folder;
}

}  // namespace platform
