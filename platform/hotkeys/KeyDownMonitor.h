#pragma once

#include <cstdint>
#include <functional>
#include <string>

namespace platform::hotkeys {

// One key going down in another program, as a global key-down monitor sees it.
struct KeyDownEvent {
    // What the key types with the current layout and the modifiers held (Shift gives "V");
    // Control does not turn it into a control character. Empty for keys that type nothing.
    std::string characters;
    // The modifiers held, as Shortcut's flags.
    std::uint32_t modifiers = 0;
};

// Watches the keys other programs receive: the paste of the additive clipboard is seen this
// way. A handler looks at one event and keeps nothing of it. Main thread.
class KeyDownMonitor {
public:
    using Handler = std::function<void(const KeyDownEvent& event)>;

    virtual ~KeyDownMonitor() = default;

    // Whether the desktop lets this program watch other programs' keys at all.
    virtual bool isTrusted() const = 0;

    // Adds a handler for every key-down sent to another program's window, not to our own.
    // Handlers are never removed, and each added one runs, in the order added. Does nothing
    // when the program is not trusted.
    virtual void addKeyDownMonitor(Handler handler) = 0;
};

}  // namespace platform::hotkeys
