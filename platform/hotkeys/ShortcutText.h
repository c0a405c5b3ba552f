#pragma once

#include "platform/hotkeys/Shortcut.h"

#include <optional>
#include <string>
#include <string_view>

namespace platform::hotkeys {

// How a combination is written in the settings: the modifiers, then the keysym's name, joined
// by "+": "Ctrl+Shift+2", "Ctrl+s", "Super+F5". Modifiers always in the order Ctrl, Alt,
// Shift, Super.
std::string storageText(const Shortcut& shortcut);

// Reads storageText() back. None for anything else: an unknown modifier, an unknown keysym,
// a repeated "+", an empty text.
std::optional<Shortcut> parseStorageText(std::string_view text);

// The combination as the desktop shows it to people: "Ctrl+Shift+2", "Ctrl+S", "Meta+F5",
// "Alt+Space".
std::string displayText(const Shortcut& shortcut);

}  // namespace platform::hotkeys
