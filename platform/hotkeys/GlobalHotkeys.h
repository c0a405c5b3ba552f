#pragma once

#include "platform/hotkeys/Shortcut.h"
#include "platform/hotkeys/ShortcutName.h"

#include <functional>
#include <optional>
#include <span>

namespace platform::hotkeys {

// The global-hotkey component as its users see it: shortcuts known by name, each with the
// user's key combination, handlers for key-down and key-up, switched on and off by name and
// all together. HotkeyCenter is the implementation. Everything here is called on the main
// thread, and the handlers run there.
class GlobalHotkeys {
public:
    using Handler = std::function<void()>;

    virtual ~GlobalHotkeys() = default;

    // Declares `name` with a default combination: stored when nothing is stored for the name
    // yet, so a combination the user changed or removed stays as the user left it.
    virtual void setDefaultShortcut(ShortcutName name, std::optional<Shortcut> shortcut) = 0;

    // The combination `name` listens for, and a change of it (nullopt removes it; a removed
    // combination stays removed).
    virtual std::optional<Shortcut> shortcut(ShortcutName name) const = 0;
    virtual void setShortcut(ShortcutName name, std::optional<Shortcut> shortcut) = 0;

    // Adds a handler for the key being pressed, or released, while `name` is live. Holding
    // the keys down gives one key-down, however long they are held.
    virtual void onKeyDown(ShortcutName name, Handler handler) = 0;
    virtual void onKeyUp(ShortcutName name, Handler handler) = 0;

    // Switches names on and off. A name is live when it is enabled, the global switch is
    // on, it has a combination and something listens for it; only a live name's combination
    // is taken from other programs. Enabling an enabled name, or disabling a disabled one,
    // changes nothing.
    virtual void enable(std::span<const ShortcutName> names) = 0;
    virtual void disable(std::span<const ShortcutName> names) = 0;
    virtual bool isEnabled(ShortcutName name) const = 0;

    // The global switch over every name; each name keeps its own state underneath.
    virtual void setEnabled(bool enabled) = 0;
    virtual bool isEnabled() const = 0;
};

}  // namespace platform::hotkeys
