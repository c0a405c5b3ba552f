/*
 * Reads the two-level layout of a build folder by name and adds up file sizes. The entry listing
 * goes through listDirectory for both levels and throws what that throws; the size walk uses error
 * codes instead and returns what it has counted.
 */
#include "TextRecognitionSupport/cache/CacheEntries.h"

#include "platform/foundation/PosixError.h"

#include <cerrno>
#include <sys/stat.h>
#include <system_error>

namespace corvane {
namespace fs = std::filesystem;

bool RecognitionCache::isSkippedEntryName(std::string_view name) {
    return name.starts_with('.') || name.find(".tmp.") != std::string_view::npos;
}

std::optional<std::vector<std::string>> RecognitionCache::listDirectory(const fs::path& folder) {
    struct stat status {};
    if (::stat(folder.c_str(), &status) != 0 || !S_ISDIR(status.st_mode)) return std::nullopt;
    std::vector<std::string> names;
    std::error_code error;
    for (fs::directory_iterator it(folder, error), end; !error && it != end; it.increment(error)) {
        names.push_back(it->path().filename().string());
    }
    // The folder may vanish between the stat above and the listing; that counts as missing, not as
    // a failure.
    if (error.value() == ENOENT) return std::nullopt;
    if (error) platform::throwPosixError(error.value());
    return names;
}

RecognitionCache::Entries RecognitionCache::entries(const fs::path& buildFolder) {
    Entries result;
    for (const auto& first : listDirectory(buildFolder).value_or(std::vector<std::string>{})) {
        if (isSkippedEntryName(first)) continue;
        // A plain file at the first level has no listing and so adds no entries. With "a/b",
        // "a/.c" and "a/d.tmp.1" on disk, only "a/b" is kept.
        for (const auto& second : listDirectory(buildFolder / first).value_or(std::vector<std::string>{})) {
            if (!isSkippedEntryName(second)) result.insert(first + "/" + second);
        }
    }
    return result;
}

std::uintmax_t RecognitionCache::folderSize(const fs::path& folder) noexcept {
    std::uintmax_t total = 0;
    try {
        std::error_code error;
        for (fs::recursive_directory_iterator it(folder, fs::directory_options::skip_permission_denied, error), end;
             !error && it != end; it.increment(error)) {
            std::error_code itemError;
            // The link test is needed because is_regular_file follows links and would count the
            // target's bytes.
            if (!it->is_symlink(itemError) && it->is_regular_file(itemError)) {
                const auto size = it->file_size(itemError);
                if (!itemError) total += size;
            }
        }
    } catch (const std::exception&) {
        // Out of memory half-way: the size so far is the best answer there is.
    }
    return total;
}

}  // namespace corvane
