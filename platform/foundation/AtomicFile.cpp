/*
 * Replaces a file so that its path leads to either the old contents or all of the new ones. The
 * write goes to a temporary file in the same folder, which is then renamed over the target; a
 * rename is atomic only within one file system. Flushed durability syncs the temporary before the
 * rename and the folder after it. Temporaries left by a process that died midway are found by
 * their name pattern and removed in a separate sweep.
 */
#include "platform/foundation/AtomicFile.h"

#include "platform/foundation/OpenFolder.h"
#include "platform/foundation/PosixError.h"
#include "platform/foundation/UniqueDescriptor.h"

#include <algorithm>
#include <cctype>

#include <cerrno>
#include <fcntl.h>
#include <string>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace platform {
namespace {

namespace fs = std::filesystem;

// A bare name such as "settings.json" has an empty parent, which open() would reject.
fs::path folderOf(const fs::path& file) { return file.has_parent_path() ? file.parent_path() : fs::path("."); }

// Looks at the path itself, never through a link. Root passes every permission check, so
// a file whose owner took every write bit away counts as read-only here too.
void requireReplaceable(const fs::path& file) {
    struct stat status {};
    if (::lstat(file.c_str(), &status) != 0) {
        // A missing target is fine, as the rename creates it.
        if (errno == ENOENT) return;
        throwPosixError(errno);
    }
    // A rename would replace the link itself and leave the file it points to unchanged.
    if (S_ISLNK(status.st_mode)) throwPosixError(ELOOP);
    if (S_ISDIR(status.st_mode)) throwPosixError(EISDIR);
    if (!S_ISREG(status.st_mode)) throwPosixError(EEXIST);
    if ((status.st_mode & (S_IWUSR | S_IWGRP | S_IWOTH)) == 0) throwPosixError(EACCES);
    // AT_EACCESS checks with the effective user and group, which also govern the later file calls.
    if (::faccessat(AT_FDCWD, file.c_str(), W_OK, AT_EACCESS) != 0) throwPosixError(errno);
}

void writeAll(int descriptor, std::string_view contents) {
    while (!contents.empty()) {
        const ssize_t written = ::write(descriptor, contents.data(), contents.size());
        if (written < 0) {
            if (errno == EINTR) continue;
            throwPosixError(errno);
        }
        // A write may take only part of the data: if 4 of 10 bytes went out, the next round sends
        // the other 6.
        contents.remove_prefix(static_cast<std::size_t>(written));
    }
}

// Syncing a file does not cover its entry in the folder, so the rename needs this to survive a
// crash.
void flushFolder(const fs::path& folder) {
    const UniqueDescriptor descriptor(::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (descriptor.get() < 0 || ::fsync(descriptor.get()) != 0) throwPosixError(errno);
}

constexpr std::string_view kRandomSuffix = "XXXXXX";

// A hidden file beside `file`, named ".<name>.XXXXXX" with a random suffix.
std::string temporaryPattern(const fs::path& file) {
    return (folderOf(file) / ("." + file.filename().string() + "." + std::string(kRandomSuffix))).string();
}

// mkostemp fills the suffix with ASCII letters and digits.
bool isTemporaryName(std::string_view name, const std::string& fileName) {
    const std::string prefix = "." + fileName + ".";
    // For "a.json", ".a.json.k3Xz9Q" matches, while ".a.json.bak" fails on its length.
    if (name.size() != prefix.size() + kRandomSuffix.size() || !name.starts_with(prefix)) return false;
    const auto suffix = name.substr(prefix.size());
    return std::all_of(suffix.begin(), suffix.end(),
                       [](char c) { return std::isalnum(static_cast<unsigned char>(c)) != 0; });
}

void writeTemporary(int descriptor, std::string_view contents, mode_t mode, FileDurability durability) {
    // mkostemp creates the file for its owner alone. fchmod sets the exact mode, which the umask
    // does not reduce.
    if (::fchmod(descriptor, mode) != 0) throwPosixError(errno);
    writeAll(descriptor, contents);
    if (durability == FileDurability::flushed && ::fsync(descriptor) != 0) throwPosixError(errno);
}

}  // namespace

std::size_t removeStaleTemporaries(const fs::path& file, std::chrono::seconds minimumAge) {
    const std::string fileName = file.filename().string();
    // A path that ends in a slash has no file name to match against.
    if (fileName.empty()) return 0;
    std::size_t removed = 0;
    try {
        const auto folder = OpenFolder::openThroughLinks(folderOf(file));
        const auto now = std::chrono::system_clock::now();
        for (const auto& name : folder.childNames()) {
            if (!isTemporaryName(name, fileName)) continue;
            const auto child = folder.child(name);
            if (!child || child->kind != OpenFolder::Kind::regularFile) continue;
            // A young temporary may belong to a write still under way. With a minimum age of 60
            // seconds, one changed 10 seconds ago stays.
            if (now - child->lastChange < minimumAge) continue;
            folder.removeChild(name);
            ++removed;
        }
    } catch (const Error&) {
        // Not swept this time; the next write or start tries again.
    }
    return removed;
}

void writeFileAtomically(const fs::path& file, std::string_view contents, mode_t mode, FileDurability durability) {
    requireReplaceable(file);
    std::string pattern = temporaryPattern(file);
    // mkostemp writes the chosen suffix into its argument, so it needs a writable, null-terminated
    // copy.
    std::vector<char> name(pattern.begin(), pattern.end());
    name.push_back('\0');
    UniqueDescriptor temporary(::mkostemp(name.data(), O_CLOEXEC));
    if (temporary.get() < 0) throwPosixError(errno);
    try {
        writeTemporary(temporary.get(), contents, mode, durability);
        // Closing can report a late write error, so it comes before the rename, while the old file
        // is still in place.
        temporary.closeChecked();
        if (::rename(name.data(), file.c_str()) != 0) throwPosixError(errno);
    } catch (...) {
        ::unlink(name.data());
        throw;
    }
    // Outside the try block because the temporary name is gone by now. If this throws, the new
    // contents are already in place.
    if (durability == FileDurability::flushed) flushFolder(folderOf(file));
}

}  // namespace platform
