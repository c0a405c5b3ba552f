#pragma once

#include "platform/foundation/UniqueDescriptor.h"

#include <filesystem>
#include <string>

struct stat;

namespace platform {

// Folders whose contents decide something for this user (which instances run, who listens
// for launches) must be the user's alone: anyone else who could add a file there could
// keep our start-up waiting or take what is meant for us.

// Throws EPERM unless the folder of `status` belongs to this user and no one else may write
// to it.
void requirePrivate(const struct stat& status);

// Opens `name` in the folder `parent` as a folder, never through a link (ELOOP), and checks
// that it is private. With `create`, makes it (mode 0700) when missing; without, returns a
// closed descriptor when it is missing. Throws the POSIX error of a failed step, ENOTDIR
// for something other than a folder.
UniqueDescriptor openPrivateFolder(int parent, const std::string& name, bool create);

// The user's private runtime folder: $XDG_RUNTIME_DIR when it is set, absolute, a folder,
// this user's and writable by no one else. Throws ENOENT when the variable is unset or
// relative, the POSIX error of opening it, or EPERM when it is not private.
UniqueDescriptor openRuntimeFolder(std::filesystem::path* path = nullptr);

}  // namespace platform
