/*
 * Sets and tests the exclusion mark, an extended attribute holding the five bytes of "false" with
 * no terminating null.
 */
#include "TextRecognitionSupport/cache/BackupExclusion.h"

#include "platform/foundation/PosixError.h"

#include <array>
#include <cerrno>
#include <string_view>
#include <sys/xattr.h>

namespace corvane {
namespace {

constexpr std::string_view kExcluded = "false";

}  // namespace

void RecognitionCache::markExcludedFromBackup(const std::filesystem::path& path) {
    // Flags of 0 create the attribute or replace its value, so an item may be marked again.
    if (::lsetxattr(path.c_str(), kBackupAttribute, kExcluded.data(), kExcluded.size(), 0) == 0) return;
    // tmpfs before Linux 6.6 and some network file systems keep no user attributes.
    if (errno == ENOTSUP) return;
    platform::throwPosixError(errno);
}

bool RecognitionCache::isExcludedFromBackup(const std::filesystem::path& path) noexcept {
    std::array<char, 16> value{};
    const ssize_t size = ::lgetxattr(path.c_str(), kBackupAttribute, value.data(), value.size());
    // A value over 16 bytes fails the read and counts as unmarked.
    return size >= 0 && std::string_view(value.data(), static_cast<std::size_t>(size)) == kExcluded;
}

}  // namespace corvane
