#pragma once

#include "platform/foundation/UniqueDescriptor.h"

#include <chrono>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace platform {

// A folder opened once and then worked on through its descriptor: its children are listed,
// opened and removed relative to it, so a folder on the way that is swapped for a symbolic
// link meanwhile can never send a removal to the link's target. Failures are thrown as
// POSIX errors (see PosixError). Movable, not copyable; closes the folder when it goes.
class OpenFolder {
public:
    // Opens the directory at `path` without following a final symbolic link: a link (to
    // anything) gives ELOOP, any other item that is not a directory ENOTDIR, nothing there
    // ENOENT. Earlier components of the path are resolved as usual.
    static OpenFolder open(const std::filesystem::path& path);
    // Opens the directory at `path`, following a final symbolic link as well.
    static OpenFolder openThroughLinks(const std::filesystem::path& path);

    enum class Kind { regularFile, folder, other };
    struct Child {
        Kind kind;
        std::chrono::system_clock::time_point lastChange;  // of its contents
    };
    // What the child `name` itself is (a symbolic link is not followed: it is `other`), or
    // none when nothing is there.
    std::optional<Child> child(const std::string& name) const;

    // Opens the child folder `name` the way open() opens a path.
    OpenFolder openChild(const std::string& name) const;

    // The names of the direct children, hidden ones included, in the file system's order.
    std::vector<std::string> childNames() const;

    // Removes the child `name`: a folder with everything in it (every folder inside opened
    // the way openChild opens one), anything else (a symbolic link included) itself. A child
    // that vanished meanwhile counts as removed; any other failure is thrown at once and
    // leaves what was not removed yet in place.
    void removeChild(const std::string& name) const;

private:
    OpenFolder(int descriptor, bool listable) : descriptor_(descriptor), listable_(listable) {}
    static OpenFolder openAt(int folder, const char* path, bool followLink);

    UniqueDescriptor descriptor_;
    // A folder we may look up names in but not read is opened for lookups alone.
    bool listable_ = true;
};

}  // namespace platform
