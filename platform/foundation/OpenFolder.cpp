/*
 * Lists, inspects and removes children through an open directory descriptor, with names resolved
 * relative to it rather than by a path from the root. The ways of opening a folder all meet in
 * openAt(), which settles whether the folder can be listed and rejects what is not a directory.
 * removeChild() builds on the others: it looks at the child, opens it if it is a folder, empties
 * it by recursion and then removes it from its parent. ENOENT counts as success during removal,
 * while other failures surface as POSIX errors.
 */
#include "platform/foundation/OpenFolder.h"

#include "platform/foundation/PosixError.h"

#include <cerrno>
#include <dirent.h>
#include <fcntl.h>
#include <optional>
#include <sys/stat.h>
#include <unistd.h>

namespace platform {

OpenFolder OpenFolder::openAt(int folder, const char* path, bool followLink) {
    const int flags = O_DIRECTORY | O_CLOEXEC | (followLink ? 0 : O_NOFOLLOW);
    bool listable = true;
    int descriptor = ::openat(folder, path, O_RDONLY | flags);
    if (descriptor < 0 && errno == EACCES) {
        // Searching a folder needs less than reading it, and removing inside it needs only
        // search and write permission.
        listable = false;
        descriptor = ::openat(folder, path, O_PATH | flags);
    }
    if (descriptor < 0) throwPosixError(errno);
    // Takes ownership at once, so the throws below close the descriptor.
    OpenFolder opened(descriptor, listable);
    // O_PATH with O_NOFOLLOW may hand out the link itself; only a directory will do.
    struct stat status {};
    if (::fstat(descriptor, &status) != 0) throwPosixError(errno);
    if (S_ISLNK(status.st_mode)) throwPosixError(ELOOP);
    if (!S_ISDIR(status.st_mode)) throwPosixError(ENOTDIR);
    return opened;
}

// With AT_FDCWD a relative path starts at the working directory; an absolute one ignores it.
OpenFolder OpenFolder::open(const std::filesystem::path& path) { return openAt(AT_FDCWD, path.c_str(), false); }

OpenFolder OpenFolder::openThroughLinks(const std::filesystem::path& path) {
    return openAt(AT_FDCWD, path.c_str(), true);
}

std::optional<OpenFolder::Child> OpenFolder::child(const std::string& name) const {
    struct stat status {};
    if (::fstatat(descriptor_.get(), name.c_str(), &status, AT_SYMLINK_NOFOLLOW) != 0) {
        if (errno == ENOENT) return std::nullopt;
        throwPosixError(errno);
    }
    const Kind kind = S_ISREG(status.st_mode)   ? Kind::regularFile
                      : S_ISDIR(status.st_mode) ? Kind::folder
                                                : Kind::other;
    const auto sinceEpoch =
        std::chrono::seconds(status.st_mtim.tv_sec) + std::chrono::nanoseconds(status.st_mtim.tv_nsec);
    return Child{kind, std::chrono::system_clock::time_point(
                           std::chrono::duration_cast<std::chrono::system_clock::duration>(sinceEpoch))};
}

OpenFolder OpenFolder::openChild(const std::string& name) const {
    return openAt(descriptor_.get(), name.c_str(), false);
}

std::vector<std::string> OpenFolder::childNames() const {
    if (!listable_) throwPosixError(EACCES);
    // A descriptor of its own: the stream takes it over and moves its reading position.
    const int descriptor = ::openat(descriptor_.get(), ".", O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (descriptor < 0) throwPosixError(errno);
    DIR* stream = ::fdopendir(descriptor);
    if (stream == nullptr) {
        // Saved first because close() may overwrite errno.
        const int error = errno;
        ::close(descriptor);
        throwPosixError(error);
    }
    std::vector<std::string> names;
    for (;;) {
        // readdir() returns null both at the end and on failure, and leaves errno alone at the
        // end; clearing it before each call is what tells the two apart.
        errno = 0;
        const dirent* entry = ::readdir(stream);
        if (entry == nullptr) break;
        const std::string name = entry->d_name;
        if (name != "." && name != "..") names.push_back(name);
    }
    // Must be read before closedir(), which may change errno. A failure partway discards the names
    // gathered so far, so callers never take a partial list for a whole one.
    const int error = errno;
    ::closedir(stream);
    if (error != 0) throwPosixError(error);
    return names;
}

namespace {

void unlinkUnlessGone(int folder, const std::string& name, int flags) {
    if (::unlinkat(folder, name.c_str(), flags) != 0 && errno != ENOENT) throwPosixError(errno);
}

}  // namespace

void OpenFolder::removeChild(const std::string& name) const {
    struct stat status {};
    if (::fstatat(descriptor_.get(), name.c_str(), &status, AT_SYMLINK_NOFOLLOW) != 0) {
        if (errno == ENOENT) return;
        throwPosixError(errno);
    }
    // A symbolic link lands here too, since the look above did not follow it: the link goes and
    // its target stays.
    if (!S_ISDIR(status.st_mode)) return unlinkUnlessGone(descriptor_.get(), name, 0);
    std::optional<OpenFolder> child;
    try {
        child = openChild(name);
    } catch (const Error& error) {
        if (error.domain() != NSPOSIXErrorDomain) throw;
        if (error.code() == ENOENT) return;
        // Swapped for a link or a file since it was looked at: that goes itself, and
        // nothing is removed through it.
        if (error.code() == ELOOP || error.code() == ENOTDIR) return unlinkUnlessGone(descriptor_.get(), name, 0);
        throw;
    }
    // The names are collected in full before the first removal, so deleting does not disturb the
    // directory reading. A folder opened for lookups alone throws EACCES here, even if it is
    // empty.
    for (const auto& grandchild : child->childNames()) child->removeChild(grandchild);
    // Removes only an empty folder: an item added since the listing makes this throw instead of
    // being deleted unseen.
    unlinkUnlessGone(descriptor_.get(), name, AT_REMOVEDIR);
}

}  // namespace platform
