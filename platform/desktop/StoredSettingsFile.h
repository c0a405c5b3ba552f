#pragma once

#include <cstddef>
#include <filesystem>
#include <string>

namespace platform::desktop {

// What is found at the settings path when the store starts.
struct StoredSettingsFile {
    enum class State {
        absent,      // nothing there: the settings start empty
        read,        // a regular file, read whole into `bytes`
        unreadable,  // a regular file that could not be read (see `error`)
        inTheWay,    // something this store never reads or replaces (see `what`)
    };

    State state = State::absent;
    std::string bytes;
    int error = 0;     // the errno of an unreadable file
    std::string what;  // what is in the way: "a symbolic link", "a folder"...
};

// Settings files larger than this are not read (a runaway file would otherwise be taken
// into memory whole); they count as unreadable.
inline constexpr std::size_t kLargestSettingsFile = std::size_t{64} << 20;

// Looks at `file` without following a symbolic link, and reads it when it is a regular
// file. A FIFO or device is never opened in a way that could block. A regular file that
// others may use is made private on the way (0644 becomes 0600).
StoredSettingsFile readStoredSettingsFile(const std::filesystem::path& file);

}  // namespace platform::desktop
