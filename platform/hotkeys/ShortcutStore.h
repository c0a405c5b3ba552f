#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace platform::hotkeys {

// Where the user's combinations are kept: texts under keys, in the program's own settings.
// Called on the main thread.
class ShortcutStore {
public:
    virtual ~ShortcutStore() = default;

    // The text stored under `key`, or none when nothing was ever stored there.
    virtual std::optional<std::string> text(std::string_view key) const = 0;
    // Stores `text` under `key`, replacing what was there.
    virtual void setText(std::string_view key, const std::string& text) = 0;
};

}  // namespace platform::hotkeys
