#pragma once

#include "platform/desktop/SoftwareUpdater.h"

namespace corvane::test {

// Keeps the automatic-check flag and counts the checks the user asked for.
class FakeSoftwareUpdater final : public platform::desktop::SoftwareUpdater {
public:
    bool automaticallyChecksForUpdates() const override { return automatically; }
    void setAutomaticallyChecksForUpdates(bool value) override { automatically = value; }
    void checkForUpdates() override { ++checks; }

    bool automatically = true;
    int checks = 0;
};

}  // namespace corvane::test
