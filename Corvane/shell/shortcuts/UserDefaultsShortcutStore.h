#pragma once

#include "platform/hotkeys/ShortcutStore.h"

namespace corvane::shell {

// The global shortcuts' combinations in the program's settings (the standard user defaults
// at the time of each call), as strings.
class UserDefaultsShortcutStore final : public platform::hotkeys::ShortcutStore {
public:
    std::optional<std::string> text(std::string_view key) const override;
    void setText(std::string_view key, const std::string& text) override;
};

}  // namespace corvane::shell
