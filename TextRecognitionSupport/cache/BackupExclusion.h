#pragma once

#include <filesystem>

namespace corvane::RecognitionCache {

// The freedesktop.org extended attribute by which backup tools learn that a file or
// folder need not be backed up ("false" means: leave it out).
inline constexpr const char* kBackupAttribute = "user.xdg.robots.backup";

// Marks the item itself (a link is not followed) as excluded from backups. A file system
// without user attributes cannot carry the mark, and that is not an error; any other
// failure is thrown as a POSIX error.
void markExcludedFromBackup(const std::filesystem::path& path);

// Whether the item carries the mark; false when it has none or it cannot be read.
bool isExcludedFromBackup(const std::filesystem::path& path) noexcept;

}  // namespace corvane::RecognitionCache
