#pragma once

#include <chrono>
#include <cstddef>
#include <filesystem>
#include <string_view>
#include <sys/types.h>

namespace platform {

// How far a write goes before it returns. `flushed`: to the disk, so that the file survives
// a crash of the machine whole. `cached`: into the system's cache, for a file that is read at
// once and is worth nothing after a crash of the machine (which may then leave it empty);
// readers still see it whole or not at all.
enum class FileDurability { flushed, cached };

// Replaces `file` with `contents` so that anyone reading it, or a crash at any moment,
// sees either the whole old file or the whole new one. The new contents go to a hidden
// file with a random name in the same folder, which is given `mode` (whatever the umask),
// written, flushed to the disk and renamed over `file`; the folder is flushed after. With
// FileDurability::cached neither is flushed.
//
// Only a regular file is ever replaced: a symbolic link at the path (to anything, or a
// loop), a folder or another special file is thrown as ELOOP, EISDIR or EEXIST, and a
// file without write permission (for this user, or with every write bit cleared, which
// holds for root too) as EACCES; each is left as it is. Every other failure is thrown as
// the POSIX error that caused it, and no temporary file is left behind. The folder must
// exist.
void writeFileAtomically(const std::filesystem::path& file, std::string_view contents, mode_t mode,
                         FileDurability durability = FileDurability::flushed);

// Removes the hidden temporaries of writeFileAtomically(file, ...) that a process killed
// half-way left beside `file`: regular files named exactly ".<file name>.XXXXXX" (six
// letters or digits) last changed at least `minimumAge` ago. Anything else (another name,
// a link, a folder, a younger file that a write may be filling right now) is left alone.
// Returns how many went. Never throws: a folder that cannot be read is simply not swept.
std::size_t removeStaleTemporaries(const std::filesystem::path& file,
                                   std::chrono::seconds minimumAge = std::chrono::minutes(1));

}  // namespace platform
