#pragma once

#include <filesystem>
#include <string_view>
#include <sys/types.h>

namespace platform {

// Replaces `file` with `contents` so that anyone reading it, or a crash at any moment,
// sees either the whole old file or the whole new one. The new contents go to a hidden
// file with a random name in the same folder, which is given `mode` (whatever the umask),
// written, flushed to the disk and renamed over `file`; the folder is flushed after.
//
// Only a regular file is ever replaced: a symbolic link at the path (to anything, or a
// loop), a folder or another special file is thrown as ELOOP, EISDIR or EEXIST, and a
// file without write permission (for this user, or with every write bit cleared, which
// holds for root too) as EACCES; each is left as it is. Every other failure is thrown as
// the POSIX error that caused it, and no temporary file is left behind. The folder must
// exist.
void writeFileAtomically(const std::filesystem::path& file, std::string_view contents, mode_t mode);

}  // namespace platform
