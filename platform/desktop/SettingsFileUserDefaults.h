#pragma once

#include "platform/desktop/SettingsFileFormat.h"
#include "platform/desktop/UserDefaults.h"
#include "platform/foundation/Clock.h"

#include <filesystem>
#include <mutex>

namespace platform::desktop {

// The user's settings in an INI file (the form of SettingsFileFormat, which also reads the
// files QSettings wrote for this program before). Values are kept as the text the file
// holds and typed when a key is read: a value that is not of its key's kind reads as no
// value, so the key's default applies.
//
// The file may hold recognized text (the additive clipboard keeps it there): it is written
// at mode 0600, and the folders made for it at 0700. Every change is written at once, as a
// whole new file that replaces the old one atomically. A failed write is logged and the
// value stays in memory for this process.
//
// Nothing of the user's is lost: a file that cannot be read whole is moved aside
// (moveDamagedFileAside) and logged, and the store goes on with what could be read of it,
// which it writes anew. While a damaged file cannot be moved aside, nothing is written over
// it. A symbolic link (even to a regular file), a folder or any other non-regular file at
// the path is never read, followed, moved or replaced: the store keeps its values in
// memory, and each write is logged as failed.
class SettingsFileUserDefaults final : public UserDefaults {
public:
    // Reads `file` at once; `clock` names a damaged file moved aside.
    explicit SettingsFileUserDefaults(std::filesystem::path file, const Clock& clock = systemClock());

    // $XDG_CONFIG_HOME (an absolute one; else ~/.config) / "<bundle identifier>.conf".
    // Throws an Error when the main bundle has no identifier that can name a file.
    static std::filesystem::path standardFile();

    const std::filesystem::path& file() const { return file_; }

protected:
    // Always text: "true"/"false" for a Boolean, decimal digits for an integer.
    std::optional<DefaultsValue> storedObject(std::string_view key) const override;
    void storeObject(std::string_view key, const DefaultsValue& value) override;
    void removeStoredObject(std::string_view key) override;

private:
    void load();
    void moveDamagedFileOutOfTheWay();
    void writeToDisk();

    std::filesystem::path file_;
    const Clock& clock_;
    mutable std::mutex mutex_;
    SettingsEntries entries_;
    // A damaged file that could not be moved aside yet: writing now would replace it.
    bool damagedFileInPlace_ = false;
};

}  // namespace platform::desktop
