/*
 * Leaves the check for an existing target to the kernel through RENAME_NOREPLACE; AT_FDCWD makes
 * relative paths start at the working directory.
 */
#include "platform/foundation/RenameWithoutReplacing.h"

#include "platform/foundation/PosixError.h"

#include <cerrno>
#include <cstdio>
#include <fcntl.h>

namespace platform {

void renameWithoutReplacing(const std::filesystem::path& from, const std::filesystem::path& to) {
    if (::renameat2(AT_FDCWD, from.c_str(), AT_FDCWD, to.c_str(), RENAME_NOREPLACE) != 0) throwPosixError(errno);
}

}  // namespace platform
