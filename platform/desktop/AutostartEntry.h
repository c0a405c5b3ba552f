#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace platform::desktop {

// An autostart desktop entry: the one we write, and what one found in the autostart folder
// says about the program it starts and whether the session will start it.
struct AutostartEntry {
    // The first argument of Exec, when the entry has a readable one.
    std::optional<std::string> program;
    // Hidden=true: the entry counts as deleted.
    bool hidden = false;
    // X-GNOME-Autostart-enabled=false: GNOME's switch for an entry the user turned off.
    bool disabledInGnome = false;

    // The [Desktop Entry] group of `contents`; other groups and comments are skipped, a key
    // given twice counts with its last value.
    static AutostartEntry parse(std::string_view contents);

    // The contents of an entry that starts `executable`, with no arguments, at login.
    static std::string contents(const std::filesystem::path& executable, std::string_view displayName);

    bool startsAtLogin() const { return !hidden && !disabledInGnome; }

    // Whether the entry starts `executable`: Exec names it by its path, or by its bare file
    // name (as the entry the program installs in the menu does, found through PATH).
    bool starts(const std::filesystem::path& executable) const;
};

}  // namespace platform::desktop
