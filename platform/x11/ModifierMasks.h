#pragma once

#include <xcb/xcb.h>
#include <xcb/xcb_keysyms.h>

#include <array>
#include <cstdint>

namespace platform::x11 {

// Which X modifier bits stand for Alt, Super and Num Lock on this display: the modifier map
// says so (Mod1, Mod4 and Mod2 on most, but xmodmap can move them).
struct ModifierMasks {
    std::uint16_t alt = XCB_MOD_MASK_1;
    std::uint16_t super = XCB_MOD_MASK_4;
    std::uint16_t numLock = XCB_MOD_MASK_2;

    // Reads the display's modifier map; a modifier it does not name keeps the usual bit.
    static ModifierMasks read(xcb_connection_t* connection, xcb_key_symbols_t* symbols);

    // Shortcut's flags to X modifier bits, and back (lock bits and mouse buttons dropped).
    std::uint16_t fromShortcut(std::uint32_t modifiers) const;
    std::uint32_t toShortcut(std::uint16_t state) const;

    // The lock combinations a grab must cover so that Caps Lock or Num Lock being on does
    // not turn the combination into another one.
    std::array<std::uint16_t, 4> lockVariants() const;
};

}  // namespace platform::x11
