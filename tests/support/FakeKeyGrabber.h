#pragma once

#include "platform/hotkeys/KeyGrabber.h"
#include "platform/hotkeys/ShortcutText.h"

#include <map>
#include <set>
#include <string>
#include <vector>

namespace corvane::test {

// A keyboard for the global-hotkey component without a display: it records what is grabbed
// and given back, can hold combinations "for another program", and lets a test press and
// release keys. A key the component does not hold goes nowhere, as on a real display.
class FakeKeyGrabber final : public platform::hotkeys::KeyGrabber {
public:
    using Shortcut = platform::hotkeys::Shortcut;
    using GrabError = platform::hotkeys::GrabError;
    using KeyTransition = platform::hotkeys::KeyTransition;

    std::optional<GrabError> grab(const Shortcut& shortcut) override {
        calls.push_back("grab " + platform::hotkeys::storageText(shortcut));
        if (const auto refusal = refusals.find(shortcut); refusal != refusals.end()) return refusal->second;
        held.insert(shortcut);
        return std::nullopt;
    }
    std::optional<GrabError> ungrab(const Shortcut& shortcut) override {
        calls.push_back("ungrab " + platform::hotkeys::storageText(shortcut));
        held.erase(shortcut);
        return std::nullopt;
    }
    void setKeyHandler(KeyHandler handler) override { handler_ = std::move(handler); }

    // The user's keys; false when the combination is not held, so nothing heard it.
    bool press(const Shortcut& shortcut) { return deliver(shortcut, KeyTransition::pressed); }
    bool release(const Shortcut& shortcut) { return deliver(shortcut, KeyTransition::released); }
    bool tap(const Shortcut& shortcut) { return press(shortcut) && release(shortcut); }

    // "grab Ctrl+s", "ungrab Ctrl+Shift+2", in order.
    std::vector<std::string> calls;
    std::set<Shortcut> held;
    // Combinations the grabber refuses, and why (another program holds them, say).
    std::map<Shortcut, GrabError> refusals;

private:
    bool deliver(const Shortcut& shortcut, KeyTransition transition) {
        if (!held.contains(shortcut) || !handler_) return false;
        handler_(shortcut, transition);
        return true;
    }

    KeyHandler handler_;
};

}  // namespace corvane::test
