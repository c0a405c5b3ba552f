#pragma once

#include "platform/desktop/LoginItem.h"

#include <filesystem>
#include <string>

namespace platform::desktop {

// Starting at login the XDG way: a desktop entry in the user's autostart folder, named after
// the program's desktop id, that the session starts at login. The entry is ours when it
// starts our executable. The session's settings may keep it but switch it off (Hidden=true,
// or GNOME's X-GNOME-Autostart-enabled=false), which reads as off; turning it on again
// writes our entry afresh. Turning it off removes our entry and leaves any other one alone.
// The entry is replaced in one step (a temporary file in the same folder, flushed to the disk
// and renamed over it), so a crash never leaves half an entry.
class AutostartLoginItem final : public LoginItem {
public:
    AutostartLoginItem(std::filesystem::path folder, std::string fileName, std::filesystem::path executable,
                       std::string displayName);

    // The entry of the running program: in $XDG_CONFIG_HOME/autostart (~/.config/autostart
    // by default), named after the application's desktop file name, starting the running
    // executable. Needs the application object.
    static AutostartLoginItem forRunningProgram();

    bool isEnabled() const override;
    bool setEnabled(bool enabled) override;

    std::filesystem::path entryPath() const { return folder_ / fileName_; }

private:
    bool writeEntry() const;
    bool removeEntry() const;

    std::filesystem::path folder_;
    std::string fileName_;
    std::filesystem::path executable_;
    std::string displayName_;
};

}  // namespace platform::desktop
