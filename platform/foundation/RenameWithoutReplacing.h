#pragma once

#include <filesystem>

namespace platform {

// Moves `from` (a file, a folder or a link) to `to` in one step, and never replaces
// anything at `to`: an item already there, even one that appeared a moment ago, makes it
// throw EEXIST and leaves both in place. A file system that cannot promise this fails
// with its own error (EINVAL) rather than falling back to a plain rename. Errors are
// thrown as POSIX errors.
void renameWithoutReplacing(const std::filesystem::path& from, const std::filesystem::path& to);

}  // namespace platform
