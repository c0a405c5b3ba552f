#pragma once

#include "platform/hotkeys/ShortcutStore.h"

#include <map>

namespace corvane::test {

// Stored shortcut texts in a map, as the settings would keep them.
class InMemoryShortcutStore final : public platform::hotkeys::ShortcutStore {
public:
    std::optional<std::string> text(std::string_view key) const override {
        const auto found = texts.find(key);
        if (found == texts.end()) return std::nullopt;
        return found->second;
    }
    void setText(std::string_view key, const std::string& text) override { texts[std::string(key)] = text; }

    std::map<std::string, std::string, std::less<>> texts;
};

}  // namespace corvane::test
