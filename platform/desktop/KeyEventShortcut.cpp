/*
 * Turns a Qt key event into a keysym and a modifier mask. The keysym comes from the first source
 * that has one: the caller's lookup by scan code, the event's native virtual key, then a
 * translation of Qt's own key code. Latin capitals are folded to lower case whichever source gave
 * them, so Shift shows in the mask alone. A lone modifier key, or a key without a keysym, gives no
 * shortcut.
 */
#include "platform/desktop/KeyEventShortcut.h"

#include <QKeyEvent>

#include <array>
#include <utility>

namespace platform::desktop {
namespace {

using hotkeys::Shortcut;

// Keys whose Qt code says nothing of their keysym.
constexpr std::array<std::pair<int, std::uint32_t>, 16> kSpecialKeys{{
    {Qt::Key_Escape, XKB_KEY_Escape},   {Qt::Key_Tab, XKB_KEY_Tab},         {Qt::Key_Backspace, XKB_KEY_BackSpace},
    {Qt::Key_Return, XKB_KEY_Return},   {Qt::Key_Enter, XKB_KEY_KP_Enter},  {Qt::Key_Insert, XKB_KEY_Insert},
    {Qt::Key_Delete, XKB_KEY_Delete},   {Qt::Key_Home, XKB_KEY_Home},       {Qt::Key_End, XKB_KEY_End},
    {Qt::Key_Left, XKB_KEY_Left},       {Qt::Key_Up, XKB_KEY_Up},           {Qt::Key_Right, XKB_KEY_Right},
    {Qt::Key_Down, XKB_KEY_Down},       {Qt::Key_PageUp, XKB_KEY_Page_Up},  {Qt::Key_PageDown, XKB_KEY_Page_Down},
    {Qt::Key_Print, XKB_KEY_Print},
}};

bool isModifierKey(int key) {
    return key == Qt::Key_Control || key == Qt::Key_Shift || key == Qt::Key_Alt || key == Qt::Key_Meta ||
           key == Qt::Key_Super_L || key == Qt::Key_Super_R || key == Qt::Key_AltGr || key == Qt::Key_CapsLock ||
           key == Qt::Key_NumLock;
}

// Keysyms of Latin letters are the lower-case ones: Shift is a modifier of the combination,
// not part of its key.
std::uint32_t lowerLatin(std::uint32_t keysym) {
    // The two alphabets lie 0x20 apart: Q (0x51) becomes q (0x71), while keysyms outside A to Z
    // pass unchanged.
    return keysym >= XKB_KEY_A && keysym <= XKB_KEY_Z ? keysym + (XKB_KEY_a - XKB_KEY_A) : keysym;
}

std::uint32_t keysymOfQtKey(int key) {
    // Both ranges of function keys are consecutive, so the distance from F1 carries over: Key_F5
    // lies 4 past Key_F1 and gives XKB_KEY_F1 + 4.
    if (key >= Qt::Key_F1 && key <= Qt::Key_F35) return XKB_KEY_F1 + static_cast<std::uint32_t>(key - Qt::Key_F1);
    for (const auto& [qtKey, keysym] : kSpecialKeys) {
        if (qtKey == key) return keysym;
    }
    // Qt's codes of printable Latin-1 keys are their characters, as the keysyms are.
    if (key >= Qt::Key_Space && key <= Qt::Key_ydiaeresis) return static_cast<std::uint32_t>(key);
    return XKB_KEY_NoSymbol;
}

// Flags other than these four, such as KeypadModifier, are dropped and do not make a combination
// differ.
std::uint32_t modifiersOf(Qt::KeyboardModifiers modifiers) {
    std::uint32_t result = 0;
    if (modifiers.testFlag(Qt::ControlModifier)) result |= Shortcut::control;
    if (modifiers.testFlag(Qt::ShiftModifier)) result |= Shortcut::shift;
    if (modifiers.testFlag(Qt::AltModifier)) result |= Shortcut::alt;
    if (modifiers.testFlag(Qt::MetaModifier)) result |= Shortcut::super;
    return result;
}

std::uint32_t keysymFor(const QKeyEvent& event, const BaseKeysym& baseKeysym) {
    // Qt reports a scan code of 0 when the event carries none, so there is nothing to look up.
    if (baseKeysym && event.nativeScanCode() != 0) {
        if (const auto base = baseKeysym(event.nativeScanCode())) return lowerLatin(*base);
    }
    if (event.nativeVirtualKey() != 0) return lowerLatin(event.nativeVirtualKey());
    return lowerLatin(keysymOfQtKey(event.key()));
}

}  // namespace

std::optional<hotkeys::Shortcut> shortcutForKeyEvent(const QKeyEvent& event, const BaseKeysym& baseKeysym) {
    // Checked before the lookup, because a modifier key has a keysym of its own and would pass as
    // a shortcut.
    if (isModifierKey(event.key())) return std::nullopt;
    const auto keysym = keysymFor(event, baseKeysym);
    if (keysym == XKB_KEY_NoSymbol) return std::nullopt;
    return Shortcut{keysym, modifiersOf(event.modifiers())};
}

}  // namespace platform::desktop
