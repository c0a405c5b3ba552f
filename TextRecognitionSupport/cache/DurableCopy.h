#pragma once

#include <filesystem>

namespace corvane::RecognitionCache {

// Copies the item at `source` (a file, a folder with everything in it, or a symbolic
// link, which is copied as a link and never followed) to `destination`, which must not
// exist. Permission bits are kept. Every file and folder written is flushed to the disk
// before it returns, so a move into place that follows never exposes a half-written
// copy after a crash. Errors are thrown as POSIX errors (a missing source as ENOENT, an
// item that is neither file, folder nor link as ENOTSUP); what was copied so far stays.
void copyItemDurably(const std::filesystem::path& source, const std::filesystem::path& destination);

// Flushes a folder's own entries (names created, moved or removed in it) to the disk.
void flushFolder(const std::filesystem::path& folder);

}  // namespace corvane::RecognitionCache
