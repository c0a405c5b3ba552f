/*
 * Keeps shortcuts, handlers and enabled states in memory, so that a test can play the keyboard.
 * Setters fill the maps, and a simulated press or release looks up the name's handlers and runs
 * them synchronously if the name is live at that moment. Enable and disable calls for names are
 * also logged in order, whether or not they change anything.
 */
#pragma once

#include "platform/hotkeys/GlobalHotkeys.h"

#include <map>
#include <set>
#include <string>
#include <vector>

namespace corvane::test {

// A global-hotkey component without a keyboard: it records every enable and disable call
// and fires the handlers of a name when a test "presses" it, if the name is live.
class FakeGlobalHotkeys final : public platform::hotkeys::GlobalHotkeys {
public:
    using ShortcutName = platform::hotkeys::ShortcutName;
    using Shortcut = platform::hotkeys::Shortcut;

    struct Call {
        std::string operation;  // "enable" or "disable"
        std::vector<std::string> names;
        friend bool operator==(const Call&, const Call&) = default;
    };

    void setDefaultShortcut(ShortcutName name, std::optional<Shortcut> shortcut) override {
        defaults_[name] = std::move(shortcut);
    }
    std::optional<Shortcut> shortcut(ShortcutName name) const override {
        // A stored shortcut hides the default. The default may itself be nullopt, which gives the
        // same answer as a name that was never set.
        if (const auto stored = stored_.find(name); stored != stored_.end()) return stored->second;
        if (const auto fallback = defaults_.find(name); fallback != defaults_.end()) return fallback->second;
        return std::nullopt;
    }
    void setShortcut(ShortcutName name, std::optional<Shortcut> shortcut) override {
        if (shortcut) {
            stored_[name] = *shortcut;
        } else {
            // Clearing brings the default back rather than leaving the name without keys: with
            // default A and stored B, setting nullopt makes shortcut() return A again.
            stored_.erase(name);
        }
    }
    void onKeyDown(ShortcutName name, Handler handler) override { keyDown_[name].push_back(std::move(handler)); }
    void onKeyUp(ShortcutName name, Handler handler) override { keyUp_[name].push_back(std::move(handler)); }

    void enable(std::span<const ShortcutName> names) override {
        calls.push_back({"enable", strings(names)});
        for (auto name : names) disabled_.erase(name);
    }
    void disable(std::span<const ShortcutName> names) override {
        calls.push_back({"disable", strings(names)});
        disabled_.insert(names.begin(), names.end());
    }
    // Only disabled names are remembered, so a name nobody has mentioned counts as enabled.
    bool isEnabled(ShortcutName name) const override { return !disabled_.contains(name); }
    // Leaves the per-name set alone and is not logged; switching back on restores exactly the
    // names that were enabled before.
    void setEnabled(bool enabled) override { globallyEnabled_ = enabled; }
    bool isEnabled() const override { return globallyEnabled_; }

    // All three must hold: the global switch, the name's own state, and a shortcut, stored or
    // default.
    bool isLive(ShortcutName name) const { return globallyEnabled_ && isEnabled(name) && shortcut(name).has_value(); }

    // The user pressing and releasing the name's keys; returns whether anything listened.
    bool press(ShortcutName name) { return fire(keyDown_, name); }
    // Liveness is checked afresh here, so a name disabled between press and release does not hear
    // the release.
    bool releaseKey(ShortcutName name) { return fire(keyUp_, name); }

    std::vector<Call> calls;

private:
    using Handlers = std::map<ShortcutName, std::vector<Handler>>;

    static std::vector<std::string> strings(std::span<const ShortcutName> names) {
        std::vector<std::string> result;
        for (auto name : names) result.emplace_back(name.rawValue());
        return result;
    }

    bool fire(const Handlers& handlers, ShortcutName name) {
        const auto found = handlers.find(name);
        if (!isLive(name) || found == handlers.end()) return false;
        // Handlers run in the order they were added. The loop walks the stored vector itself, so a
        // handler must not add another for the same name and direction while it runs.
        for (const auto& handler : found->second) handler();
        return true;
    }

    std::map<ShortcutName, std::optional<Shortcut>> defaults_;
    std::map<ShortcutName, Shortcut> stored_;
    Handlers keyDown_;
    Handlers keyUp_;
    std::set<ShortcutName> disabled_;
    bool globallyEnabled_ = true;
};

}  // namespace corvane::test
