#include "TextRecognitionSupport/cache/FolderOperations.h"

#include "TextRecognitionSupport/cache/CacheResetError.h"
#include "platform/foundation/PosixError.h"

#include <cerrno>
#include <sys/stat.h>
#include <vector>

namespace corvane {
namespace fs = std::filesystem;
namespace {

fs::path withoutTrailingSeparators(const fs::path& path) {
    std::string text = path.native();
    while (text.size() > 1 && text.back() == '/') text.pop_back();
    return text;
}

bool requireDirectoryOrMissing(const fs::path& path) {
    try {
        requireDirectory(path);
        return true;
    } catch (const platform::Error& error) {
        if (isNoSuchFileError(error)) return false;
        throw;
    }
}

}  // namespace

void requireDirectory(const fs::path& path) {
    struct stat attributes {};
    if (lstat(path.c_str(), &attributes) != 0) platform::throwPosixError(errno);
    if (!S_ISDIR(attributes.st_mode)) throw CacheResetError(CacheResetError::unsafeDirectory);
}

bool isNoSuchFileError(const platform::Error& error) {
    if (error.domain() == platform::NSCocoaErrorDomain) return error.code() == 4 || error.code() == 260;
    if (error.domain() == platform::NSPOSIXErrorDomain) return error.code() == ENOENT;
    return false;
}

void RecognitionCache::clearContents(const fs::path& folder) {
    const fs::path target = withoutTrailingSeparators(folder);
    if (!requireDirectoryOrMissing(target.parent_path())) return;
    if (!requireDirectoryOrMissing(target)) return;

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
    fs::remove_all(path, error);
    if (error && error.value() != ENOENT) platform::throwPosixError(error.value());
}

}  // namespace corvane
