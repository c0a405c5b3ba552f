#pragma once

#include "platform/hotkeys/Shortcut.h"

#include <functional>
#include <optional>

namespace platform::hotkeys {

// Why a combination could not be taken or given back.
enum class GrabError {
    // Another program holds it.
    taken,
    // No key of the present keyboard mapping gives its keysym.
    noKey,
    // The display refused for another reason, or is gone.
    failed,
};

const char* describe(GrabError error);

enum class KeyTransition { pressed, released };

// The platform's side of global shortcuts: takes key combinations away from every other
// program and reports when they are pressed and released. It holds no policy; the
// HotkeyCenter decides what is held. Main thread only.
class KeyGrabber {
public:
    using KeyHandler = std::function<void(const Shortcut& shortcut, KeyTransition transition)>;

    virtual ~KeyGrabber() = default;

    // Takes `shortcut` whatever the lock keys (Caps Lock, Num Lock) are, and keeps it when the
    // keyboard mapping changes. On failure nothing of it stays held. Taking a combination that
    // is held already changes nothing.
    virtual std::optional<GrabError> grab(const Shortcut& shortcut) = 0;

    // Gives `shortcut` back. An error says the display refused; the grabber forgets the
    // combination all the same.
    virtual std::optional<GrabError> ungrab(const Shortcut& shortcut) = 0;

    // Where presses and releases of held combinations go, on the main thread. A release is
    // reported for the combination that was pressed, whatever modifiers were let go first.
    virtual void setKeyHandler(KeyHandler handler) = 0;
};

}  // namespace platform::hotkeys
