#pragma once

#include "platform/hotkeys/KeyDownMonitor.h"

#include <vector>

namespace corvane::test {

// Trust as a flag the test flips (the user granting it meanwhile); keeps the handlers added
// and types keys into them.
class FakeKeyDownMonitor final : public platform::hotkeys::KeyDownMonitor {
public:
    bool isTrusted() const override { return trusted; }
    void addKeyDownMonitor(Handler handler) override {
        if (trusted) handlers.push_back(std::move(handler));
    }
    void keyDown(const platform::hotkeys::KeyDownEvent& event) const {
        for (const auto& handler : handlers) handler(event);
    }

    bool trusted = true;
    std::vector<Handler> handlers;
};

}  // namespace corvane::test
