#pragma once

#include <xkbcommon/xkbcommon-keysyms.h>

#include <compare>
#include <cstdint>

namespace platform::hotkeys {

// A key combination: one key, named by its keysym (the symbol the key gives without Shift,
// as the keyboard layout names it), and the modifiers held with it. Keysyms rather than key
// codes keep a combination meaning the same key when the keyboard mapping changes.
struct Shortcut {
    static constexpr std::uint32_t control = 1U << 0;
    static constexpr std::uint32_t shift = 1U << 1;
    static constexpr std::uint32_t alt = 1U << 2;
    static constexpr std::uint32_t super = 1U << 3;
    static constexpr std::uint32_t allModifiers = control | shift | alt | super;

    std::uint32_t keysym = XKB_KEY_NoSymbol;
    std::uint32_t modifiers = 0;

    bool has(std::uint32_t modifier) const { return (modifiers & modifier) == modifier; }
    // F1 to F35: keys people bind alone, so they need no modifier.
    bool isFunctionKey() const { return keysym >= XKB_KEY_F1 && keysym <= XKB_KEY_F35; }

    friend auto operator<=>(const Shortcut&, const Shortcut&) = default;
};

}  // namespace platform::hotkeys
