#pragma once

#include "platform/hotkeys/Shortcut.h"

#include <cstdint>
#include <functional>
#include <optional>

class QKeyEvent;

namespace platform::desktop {

// The keysym a key gives without modifiers, from its native scan code (the X keycode); none
// when the keyboard mapping has no answer.
using BaseKeysym = std::function<std::optional<std::uint32_t>(std::uint32_t scanCode)>;

// The combination a key event stands for, in the global shortcuts' terms: the key without
// its Shift level (on a US keyboard Ctrl+Shift+2 reaches Qt as "@", and `baseKeysym` says
// which key typed it) and the modifiers held. None for a modifier key alone. Without
// `baseKeysym`, or when it knows no answer, the event's own key is used.
std::optional<hotkeys::Shortcut> shortcutForKeyEvent(const QKeyEvent& event, const BaseKeysym& baseKeysym);

}  // namespace platform::desktop
