#pragma once

#include "platform/desktop/LoginItem.h"

namespace corvane::test {

// Starting at login as a flag; `refuses` makes every change fail and leaves the flag.
class FakeLoginItem final : public platform::desktop::LoginItem {
public:
    bool isEnabled() const override { return enabled; }
    bool setEnabled(bool value) override {
        ++changes;
        if (refuses) return false;
        enabled = value;
        return true;
    }

    bool enabled = false;
    bool refuses = false;
    int changes = 0;
};

}  // namespace corvane::test
