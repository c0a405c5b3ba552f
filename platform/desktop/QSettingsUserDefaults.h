#pragma once

#include "platform/desktop/UserDefaults.h"

#include <filesystem>
#include <memory>
#include <mutex>

class QSettings;

namespace platform {

// The user's settings in an INI file read and written by QSettings. The file may hold
// recognized text (the additive clipboard keeps it there), so it is kept at mode 0600 and
// folders made for it at 0700. Every change is written to disk at once; a failed write is
// logged and the value stays in memory for this process.
class QSettingsUserDefaults final : public UserDefaults {
public:
    explicit QSettingsUserDefaults(std::filesystem::path file);
    ~QSettingsUserDefaults() override;

    // $XDG_CONFIG_HOME (an absolute one; else ~/.config) / "<bundle identifier>.conf".
    // Throws an Error when the main bundle has no identifier that can name a file.
    static std::filesystem::path standardFile();

    const std::filesystem::path& file() const { return file_; }

protected:
    std::optional<DefaultsValue> storedObject(std::string_view key) const override;
    void storeObject(std::string_view key, const DefaultsValue& value) override;
    void removeStoredObject(std::string_view key) override;

private:
    void writeToDisk();

    std::filesystem::path file_;
    mutable std::mutex mutex_;
    std::unique_ptr<QSettings> settings_;
};

}  // namespace platform
