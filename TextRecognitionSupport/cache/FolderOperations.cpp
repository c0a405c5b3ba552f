#include "TextRecognitionSupport/cache/FolderOperations.h"

#include "TextRecognitionSupport/cache/CacheResetError.h"
#include "platform/foundation/PosixError.h"

#include <cerrno>
#include <sys/stat.h>
#include <optional>
#include <string>
#include <utility>

namespace corvane {
namespace fs = std::filesystem;
namespace {

// "link/" and "link/." name the link's target, not the link: the system resolves a final
// symbolic link whenever a separator follows it. Dropping the separators (and trailing
// "." components) makes every guard below look at the link itself.
fs::path withoutTrailingSeparators(const fs::path& path) {
    std::string text = path.native();
    for (;;) {
        if (text.size() > 1 && text.back() == '/') {
            text.pop_back();
        } else if (text.size() > 2 && text.ends_with("/.")) {
            text.resize(text.size() - 2);
        } else {
            return text;
        }
    }
}

// A relative path has "" as its parent, which would read as missing and make an emptying
// that removed nothing look done. It is taken from the working folder, as the system
// would; an empty path names nothing and is refused.
fs::path absoluteFolder(const fs::path& folder) {
    if (folder.empty()) platform::throwPosixError(EINVAL);
    std::error_code error;
    fs::path absolute = fs::absolute(folder, error);
    if (error) platform::throwPosixError(error.value());
    return withoutTrailingSeparators(absolute);
}

// Opens a folder that must be a real directory: nothing there gives none, a link or any
// other item unsafeDirectory.
template <class Open>
std::optional<platform::OpenFolder> openRealFolder(Open open) {
    try {
        return open();
    } catch (const platform::Error& error) {
        if (isNoSuchFileError(error)) return std::nullopt;
        const bool notADirectory = error.domain() == platform::NSPOSIXErrorDomain &&
                                   (error.code() == ELOOP || error.code() == ENOTDIR);
        if (notADirectory) throw CacheResetError(CacheResetError::unsafeDirectory);
        throw;
    }
}

}  // namespace

void requireDirectory(const fs::path& path) {
    struct stat attributes {};
    if (lstat(withoutTrailingSeparators(path).c_str(), &attributes) != 0) platform::throwPosixError(errno);
    if (!S_ISDIR(attributes.st_mode)) throw CacheResetError(CacheResetError::unsafeDirectory);
}

bool requireDirectoryIfPresent(const fs::path& path) {
    try {
        requireDirectory(path);
        return true;
    } catch (const platform::Error& error) {
        if (isNoSuchFileError(error)) return false;
        throw;
    }
}

bool isNoSuchFileError(const platform::Error& error) {
    if (error.domain() == platform::NSCocoaErrorDomain) return error.code() == 4 || error.code() == 260;
    if (error.domain() == platform::NSPOSIXErrorDomain) return error.code() == ENOENT;
    return false;
}

std::optional<RecognitionCache::GuardedFolder> RecognitionCache::openGuardedFolder(const fs::path& folder) {
    const fs::path target = absoluteFolder(folder);
    auto parent = openRealFolder([&] { return platform::OpenFolder::open(target.parent_path()); });
    if (!parent) return std::nullopt;
    const std::string name = target.filename();
    auto opened = openRealFolder([&] { return parent->openChild(name); });
    if (!opened) return std::nullopt;
    return GuardedFolder{std::move(*parent), std::move(*opened), name};
}

void RecognitionCache::clearContents(const fs::path& folder) {
    const auto guarded = openGuardedFolder(folder);
    if (!guarded) return;
    for (const auto& name : guarded->folder.childNames()) guarded->folder.removeChild(name);
}

void RecognitionCache::removeIfPresent(const fs::path& path) {
    const fs::path item = withoutTrailingSeparators(path);
    if (item.empty()) return;
    std::optional<platform::OpenFolder> parent;
    try {
        parent = platform::OpenFolder::openThroughLinks(item.has_parent_path() ? item.parent_path() : fs::path("."));
    } catch (const platform::Error& error) {
        if (isNoSuchFileError(error)) return;
        throw;
    }
    parent->removeChild(item.filename());
}

}  // namespace corvane
