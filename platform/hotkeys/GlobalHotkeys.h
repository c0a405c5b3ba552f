#pragma once

#include "platform/hotkeys/ShortcutName.h"

#include <functional>
#include <optional>
#include <span>
#include <string>

namespace platform::hotkeys {

// A key combination in portable text, modifiers first: "Ctrl+Shift+2", "Ctrl+S".
struct Shortcut {
    std::string keys;
    friend bool operator==(const Shortcut&, const Shortcut&) = default;
};

// The global-hotkey component: shortcuts known by name, each with the user's key
// combination (stored in the user defaults under a key made from the name), handlers for
// key-down and key-up, switched on and off by name and all together. Everything here is
// called on the main thread, and the handlers run there.
class GlobalHotkeys {
public:
    using Handler = std::function<void()>;

    virtual ~GlobalHotkeys() = default;

    // Gives `name` a default combination, used while the user has stored none.
    virtual void setDefaultShortcut(ShortcutName name, std::optional<Shortcut> shortcut) = 0;

    // The combination `name` listens for (the stored one, else the default), and a change of
    // the stored one (nullopt removes it).
    virtual std::optional<Shortcut> shortcut(ShortcutName name) const = 0;
    virtual void setShortcut(ShortcutName name, std::optional<Shortcut> shortcut) = 0;

    // Adds a handler for the key being pressed, or released, while `name` is live.
    virtual void onKeyDown(ShortcutName name, Handler handler) = 0;
    virtual void onKeyUp(ShortcutName name, Handler handler) = 0;

    // Switches names on and off. A name is live when it is enabled, the global switch is
    // on and it has a combination. Enabling an enabled name, or disabling a disabled one,
    // changes nothing.
    virtual void enable(std::span<const ShortcutName> names) = 0;
    virtual void disable(std::span<const ShortcutName> names) = 0;
    virtual bool isEnabled(ShortcutName name) const = 0;

    // The global switch over every name; each name keeps its own state underneath.
    virtual void setEnabled(bool enabled) = 0;
    virtual bool isEnabled() const = 0;
};

}  // namespace platform::hotkeys
