#pragma once

#include "platform/foundation/Error.h"
#include "platform/foundation/OpenFolder.h"

#include <filesystem>
#include <optional>
#include <string>

namespace corvane {

// Guarded folder operations. None of them follows a symbolic link that stands where a
// folder is expected, also when the path ends in "/" or "/.".

// Returns when the item at `path` is a real directory (a final symbolic link is not
// followed). Throws the error of reading its attributes (a missing item gives a
// no-such-file error), or CacheResetError::unsafeDirectory for anything but a directory.
void requireDirectory(const std::filesystem::path& path);

// requireDirectory, but a missing item gives false instead of an error: true for a real
// directory, false for nothing there, CacheResetError::unsafeDirectory for anything else.
bool requireDirectoryIfPresent(const std::filesystem::path& path);

// True for the no-such-file errors: NSCocoaErrorDomain 4 or 260, NSPOSIXErrorDomain ENOENT.
bool isNoSuchFileError(const platform::Error& error);

namespace RecognitionCache {

// A real directory under a real parent, both held open: removals inside it go through the
// descriptors and can never reach through a link that someone puts at the path meanwhile.
struct GuardedFolder {
    platform::OpenFolder parent;
    platform::OpenFolder folder;
    std::string name;  // the folder's name in its parent
};

// Opens `folder` and its parent, neither through a final symbolic link. A relative path is
// taken from the working folder; an empty one is refused with EINVAL. A missing folder or
// parent gives none; a folder or parent that is not a real directory is refused with
// CacheResetError::unsafeDirectory; other failures are thrown as POSIX errors.
std::optional<GuardedFolder> openGuardedFolder(const std::filesystem::path& folder);

// Empties a folder and keeps it. A relative path is taken from the working folder; an
// empty one is refused with EINVAL. A missing folder or parent counts as empty. A parent
// or folder that is not a real directory is refused before anything is removed. Children
// (hidden ones too) are removed in listing order; one that vanished meanwhile is skipped,
// and any other failure is thrown at once. The folder is opened once and emptied through
// that descriptor, nested folders likewise (see OpenFolder).
void clearContents(const std::filesystem::path& folder);

// Removes a file or a folder with its contents; a missing item is not an error. A
// symbolic link is removed itself, never what it points to, and so is one that replaces
// a folder inside while it is being emptied.
void removeIfPresent(const std::filesystem::path& path);

}  // namespace RecognitionCache
}  // namespace corvane
