/*
 * Turns a key combination into text in two forms, one for the settings and one for people, and
 * parses the first back. Both writers go through the same join and modifier table, so they agree
 * on the order and differ only in the column of words and in how the key is named. The parser
 * looks words up in the stored column alone, so changing a word there makes settings already
 * written unreadable.
 */
#include "platform/hotkeys/ShortcutText.h"

#include <xkbcommon/xkbcommon.h>

#include <array>
#include <utility>
#include <vector>

namespace platform::hotkeys {
namespace {

// One modifier flag with its word in the settings and its word on screen; they differ only for
// Super.
struct ModifierNames {
    std::uint32_t modifier;
    std::string_view stored;
    std::string_view shown;
};

// Qt's order and words, which KDE shows as well.
constexpr std::array<ModifierNames, 4> kModifiers{{
    {Shortcut::control, "Ctrl", "Ctrl"},
    {Shortcut::alt, "Alt", "Alt"},
    {Shortcut::shift, "Shift", "Shift"},
    {Shortcut::super, "Super", "Meta"},
}};

// Keys without a character of their own, in the words of Qt's shortcut editor.
constexpr std::array<std::pair<std::uint32_t, std::string_view>, 20> kKeyWords{{
    {XKB_KEY_space, "Space"},     {XKB_KEY_Escape, "Esc"},       {XKB_KEY_Tab, "Tab"},
    {XKB_KEY_BackSpace, "Backspace"}, {XKB_KEY_Return, "Return"}, {XKB_KEY_KP_Enter, "Enter"},
    {XKB_KEY_Insert, "Ins"},      {XKB_KEY_Delete, "Del"},       {XKB_KEY_Pause, "Pause"},
    {XKB_KEY_Print, "Print"},     {XKB_KEY_Home, "Home"},        {XKB_KEY_End, "End"},
    {XKB_KEY_Left, "Left"},       {XKB_KEY_Up, "Up"},            {XKB_KEY_Right, "Right"},
    {XKB_KEY_Down, "Down"},       {XKB_KEY_Page_Up, "PgUp"},     {XKB_KEY_Page_Down, "PgDown"},
    {XKB_KEY_Menu, "Menu"},       {XKB_KEY_Caps_Lock, "CapsLock"},
}};

std::string keysymName(std::uint32_t keysym) {
    std::array<char, 64> name{};
    if (xkb_keysym_get_name(keysym, name.data(), name.size()) <= 0) return {};
    return name.data();
}

// The character a key types, capitalised as printed on keycaps; empty for keys that type
// none (or only white space or a control character).
std::string keyCharacter(std::uint32_t keysym) {
    const auto upper = xkb_keysym_to_upper(keysym);
    const auto codePoint = xkb_keysym_to_utf32(upper);
    // Zero, meaning no character, falls under the first test together with control characters and
    // the space.
    if (codePoint <= 0x20 || codePoint == 0x7f) return {};
    std::array<char, 8> text{};
    if (xkb_keysym_to_utf8(upper, text.data(), text.size()) <= 0) return {};
    return text.data();
}

// The word table comes first, then the typed character, and the keysym's name is the last resort:
// Escape gives "Esc", s gives "S", F5 gives "F5".
std::string keyLabel(std::uint32_t keysym) {
    for (const auto& [key, word] : kKeyWords) {
        if (key == keysym) return std::string(word);
    }
    if (auto character = keyCharacter(keysym); !character.empty()) return character;
    return keysymName(keysym);
}

// Yields at least one piece, so the caller may use back() on the result. Empty pieces are kept:
// "Ctrl+" gives "Ctrl" and "", which lets the parser refuse it.
std::vector<std::string_view> split(std::string_view text) {
    std::vector<std::string_view> pieces;
    std::size_t start = 0;
    while (true) {
        const auto plus = text.find('+', start);
        pieces.push_back(text.substr(start, plus == std::string_view::npos ? std::string_view::npos : plus - start));
        if (plus == std::string_view::npos) return pieces;
        start = plus + 1;
    }
}

std::optional<std::uint32_t> storedModifier(std::string_view word) {
    for (const auto& names : kModifiers) {
        if (names.stored == word) return names.modifier;
    }
    return std::nullopt;
}

// `words` selects the table column to write from.
std::string join(const Shortcut& shortcut, std::string_view ModifierNames::*words, const std::string& key) {
    std::string text;
    for (const auto& names : kModifiers) {
        if (shortcut.has(names.modifier)) text.append(names.*words).append("+");
    }
    return text + key;
}

}  // namespace

std::string storageText(const Shortcut& shortcut) {
    return join(shortcut, &ModifierNames::stored, keysymName(shortcut.keysym));
}

std::optional<Shortcut> parseStorageText(std::string_view text) {
    const auto pieces = split(text);
    Shortcut shortcut;
    for (std::size_t index = 0; index + 1 < pieces.size(); ++index) {
        const auto modifier = storedModifier(pieces[index]);
        // An empty piece from a doubled "+" matches no modifier, so it is refused here, as is a
        // modifier named twice.
        if (!modifier || shortcut.has(*modifier)) return std::nullopt;
        shortcut.modifiers |= *modifier;
    }
    // A copy, because xkbcommon needs a terminated string and a piece is only a view.
    const std::string name(pieces.back());
    if (name.empty()) return std::nullopt;
    // Without flags the lookup respects case, so "s" and "S" stay different keysyms. The plus key
    // is named "plus", which leaves "+" free as the separator.
    shortcut.keysym = xkb_keysym_from_name(name.c_str(), XKB_KEYSYM_NO_FLAGS);
    if (shortcut.keysym == XKB_KEY_NoSymbol) return std::nullopt;
    return shortcut;
}

std::string displayText(const Shortcut& shortcut) {
    return join(shortcut, &ModifierNames::shown, keyLabel(shortcut.keysym));
}

}  // namespace platform::hotkeys
