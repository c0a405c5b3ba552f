/*
 * Translates between Shortcut's modifier flags and the modifier bits X uses in grabs and key
 * events. The masks are read from the display once and the conversions then work from them without
 * asking the server, so whoever keeps a ModifierMasks has to read it again when the keyboard
 * mapping changes.
 */
#include "platform/x11/ModifierMasks.h"

#include "platform/hotkeys/Shortcut.h"
#include "platform/x11/XcbConnection.h"

#include <xkbcommon/xkbcommon-keysyms.h>

#include <initializer_list>

namespace platform::x11 {
namespace {

using hotkeys::Shortcut;

// Checks the first four keysym columns, plain and shifted in two groups, since a keysym such as
// Meta_L may sit only on a key's shifted level.
bool keyGives(xcb_key_symbols_t* symbols, xcb_keycode_t keycode, std::initializer_list<xcb_keysym_t> keysyms) {
    for (int column = 0; column < 4; ++column) {
        const auto keysym = xcb_key_symbols_get_keysym(symbols, keycode, column);
        for (const auto wanted : keysyms) {
            if (keysym == wanted) return true;
        }
    }
    return false;
}

}  // namespace

ModifierMasks ModifierMasks::read(xcb_connection_t* connection, xcb_key_symbols_t* symbols) {
    ModifierMasks masks;
    const XcbReply<xcb_get_modifier_mapping_reply_t> reply(
        xcb_get_modifier_mapping_reply(connection, xcb_get_modifier_mapping(connection), nullptr));
    if (!reply) return masks;
    const auto* keycodes = xcb_get_modifier_mapping_keycodes(reply.get());
    const int perModifier = reply->keycodes_per_modifier;
    // Bits 3 to 7 are Mod1 to Mod5; Shift, Lock and Control are fixed.
    for (int modifier = 3; modifier < 8; ++modifier) {
        // Modifier 3 gives 1 << 3 = 0x08, the Mod1 bit; modifier 6 gives 0x40, the Mod4 bit.
        const auto bit = static_cast<std::uint16_t>(1U << static_cast<unsigned>(modifier));
        for (int index = 0; index < perModifier; ++index) {
            // The map is one flat table with a row per modifier: at 4 keycodes each, Mod4 (row 6)
            // takes entries 24 to 27.
            const auto keycode = keycodes[modifier * perModifier + index];
            // Zero marks an unused slot in the row.
            if (keycode == 0) continue;
            if (keyGives(symbols, keycode, {XKB_KEY_Alt_L, XKB_KEY_Alt_R, XKB_KEY_Meta_L})) masks.alt = bit;
            if (keyGives(symbols, keycode, {XKB_KEY_Super_L, XKB_KEY_Super_R})) masks.super = bit;
            if (keyGives(symbols, keycode, {XKB_KEY_Num_Lock})) masks.numLock = bit;
        }
    }
    return masks;
}

std::uint16_t ModifierMasks::fromShortcut(std::uint32_t modifiers) const {
    std::uint16_t state = 0;
    if ((modifiers & Shortcut::control) != 0) state |= XCB_MOD_MASK_CONTROL;
    if ((modifiers & Shortcut::shift) != 0) state |= XCB_MOD_MASK_SHIFT;
    if ((modifiers & Shortcut::alt) != 0) state |= alt;
    if ((modifiers & Shortcut::super) != 0) state |= super;
    return state;
}

std::uint32_t ModifierMasks::toShortcut(std::uint16_t state) const {
    std::uint32_t modifiers = 0;
    if ((state & XCB_MOD_MASK_CONTROL) != 0) modifiers |= Shortcut::control;
    if ((state & XCB_MOD_MASK_SHIFT) != 0) modifiers |= Shortcut::shift;
    if ((state & alt) != 0) modifiers |= Shortcut::alt;
    if ((state & super) != 0) modifiers |= Shortcut::super;
    return modifiers;
}

std::array<std::uint16_t, 4> ModifierMasks::lockVariants() const {
    // With Num Lock on Mod2 (0x10), a Control shortcut (0x04) is grabbed as 0x04, 0x06, 0x14 and
    // 0x16.
    return {0, XCB_MOD_MASK_LOCK, numLock, static_cast<std::uint16_t>(XCB_MOD_MASK_LOCK | numLock)};
}

}  // namespace platform::x11
