/*
 * Walks a colon-separated folder list from left to right and returns the first regular file this
 * process may execute; the PATH variant only supplies the list.
 */
#include "platform/foundation/ExecutableSearch.h"

#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <system_error>

namespace platform {
namespace {

bool isExecutableFile(const std::filesystem::path& path) {
    std::error_code error;
    // Folders usually carry the execute bit too, so access alone would accept them.
    return std::filesystem::is_regular_file(path, error) && ::access(path.c_str(), X_OK) == 0;
}

}  // namespace

std::optional<std::filesystem::path> findExecutable(std::string_view name, std::string_view searchPath) {
    if (name.empty() || name.find('/') != std::string_view::npos) return std::nullopt;
    std::size_t start = 0;
    while (start <= searchPath.size()) {
        // The last folder has no ':' after it, so npos is cut to the size. For "/a:/b" the folders
        // are [0,2) and [3,5); start then becomes 6 and the loop ends.
        const std::size_t end = std::min(searchPath.find(':', start), searchPath.size());
        const std::filesystem::path folder(searchPath.substr(start, end - start));
        if (folder.is_absolute() && isExecutableFile(folder / name)) return folder / name;
        start = end + 1;
    }
    return std::nullopt;
}

std::optional<std::filesystem::path> findExecutableInPath(std::string_view name) {
    const char* path = std::getenv("PATH");
    if (path == nullptr) return std::nullopt;
    return findExecutable(name, path);
}

}  // namespace platform
