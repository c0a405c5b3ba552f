#include "TextRecognitionSupport/cache/FolderOperations.h"

#include "TextRecognitionSupport/cache/CacheResetError.h"
#include "platform/foundation/PosixError.h"

#include <cerrno>
#include <sys/stat.h>
#include <vector>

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

void RecognitionCache::clearContents(const fs::path& folder) {
    const fs::path target = absoluteFolder(folder);
    if (!requireDirectoryIfPresent(target.parent_path())) return;
    if (!requireDirectoryIfPresent(target)) return;

    std::vector<fs::path> children;
    std::error_code error;
    for (fs::directory_iterator it(target, error), end; !error && it != end; it.increment(error)) {
        children.push_back(it->path());
    }
    if (error) platform::throwPosixError(error.value());

    for (const auto& child : children) {
        fs::remove_all(child, error);
        if (error && error.value() != ENOENT) platform::throwPosixError(error.value());
    }
}

void RecognitionCache::removeIfPresent(const fs::path& path) {
    std::error_code error;
    fs::remove_all(withoutTrailingSeparators(path), error);
    if (error && error.value() != ENOENT) platform::throwPosixError(error.value());
}

}  // namespace corvane
