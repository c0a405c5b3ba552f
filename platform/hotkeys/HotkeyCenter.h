#pragma once

#include "platform/hotkeys/GlobalHotkeys.h"
#include "platform/hotkeys/KeyGrabber.h"
#include "platform/hotkeys/ShortcutStore.h"

#include <functional>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

namespace platform::hotkeys {

// The global-hotkey component: the policy of named shortcuts over a KeyGrabber. It keeps
// the user's combinations in a ShortcutStore under "KeyboardShortcuts_<name>" (an empty text
// for one the user removed), takes a combination from other programs exactly while a name
// using it is live, gives it back otherwise, and turns the grabber's presses and releases
// into the handlers' calls. Main thread only.
class HotkeyCenter final : public GlobalHotkeys {
public:
    HotkeyCenter(std::shared_ptr<ShortcutStore> store, std::shared_ptr<KeyGrabber> grabber);
    // Gives back every combination held.
    ~HotkeyCenter() override;
    HotkeyCenter(const HotkeyCenter&) = delete;
    HotkeyCenter& operator=(const HotkeyCenter&) = delete;

    static std::string storageKey(ShortcutName name);

    void setDefaultShortcut(ShortcutName name, std::optional<Shortcut> shortcut) override;
    std::optional<Shortcut> shortcut(ShortcutName name) const override;
    void setShortcut(ShortcutName name, std::optional<Shortcut> shortcut) override;
    void onKeyDown(ShortcutName name, Handler handler) override;
    void onKeyUp(ShortcutName name, Handler handler) override;
    void enable(std::span<const ShortcutName> names) override;
    void disable(std::span<const ShortcutName> names) override;
    bool isEnabled(ShortcutName name) const override;
    void setEnabled(bool enabled) override;
    bool isEnabled() const override;

    // Whether `name` is live (see GlobalHotkeys::enable).
    bool isLive(ShortcutName name) const;
    // Why a live name's combination is not held (another program has it, say); none when it
    // is held or the name is not live. The place where people set shortcuts shows it.
    std::optional<GrabError> grabFailure(ShortcutName name) const;
    // The first name, other than `except`, whose combination is `shortcut`.
    std::optional<ShortcutName> nameUsing(const Shortcut& shortcut, std::optional<ShortcutName> except = {}) const;

    // Calls `observer` with the name after each change of a name's stored combination made
    // through the component (a default stored counts), for as long as the returned token is
    // kept. Views that show a combination follow it this way, whichever view changed it. An
    // observer may drop its own or another's token, or change a combination, while it runs.
    using ShortcutObserver = std::function<void(ShortcutName)>;
    [[nodiscard]] std::shared_ptr<const void> observeShortcuts(ShortcutObserver observer);

private:
    struct Entry {
        std::vector<Handler> keyDown;
        std::vector<Handler> keyUp;
        bool disabled = false;
        std::optional<Shortcut> held;
        // The combination last refused, and why.
        std::optional<Shortcut> refused;
        std::optional<GrabError> failure;
    };

    Entry& entry(ShortcutName name);
    const Entry* find(ShortcutName name) const;
    enum class Retry { no, yes };
    void refresh(ShortcutName name, Retry retry = Retry::yes);
    void refreshAll();
    void notifyObservers(ShortcutName name);
    void release(const Shortcut& shortcut);
    void handleKey(const Shortcut& shortcut, KeyTransition transition);
    std::vector<Handler> handlersHolding(const Shortcut& shortcut, std::vector<Handler> Entry::*handlers) const;

    std::shared_ptr<ShortcutStore> store_;
    std::shared_ptr<KeyGrabber> grabber_;
    std::map<ShortcutName, Entry> entries_;
    // How many names hold each combination taken from the grabber.
    std::map<Shortcut, int> holders_;
    // Combinations pressed and not yet released: repeats of a held key are no new key-down.
    std::set<Shortcut> down_;
    struct ObserverSlot {
        ShortcutObserver observer;
        bool active = true;  // until its token goes
    };
    std::vector<std::shared_ptr<ObserverSlot>> observers_;
    bool enabled_ = true;
};

}  // namespace platform::hotkeys
