#pragma once

#include "platform/desktop/SoftwareUpdater.h"

#include <QString>

namespace corvane::test {

// Keeps the automatic-check flag and counts the checks the user asked for; `unavailable` is
// why it has no feed (empty: it has one).
class FakeSoftwareUpdater final : public platform::desktop::SoftwareUpdater {
public:
    bool automaticallyChecksForUpdates() const override { return automatically; }
    void setAutomaticallyChecksForUpdates(bool value) override { automatically = value; }
    void checkForUpdates() override { ++checks; }
    QString unavailabilityReason() const override { return unavailable; }

    bool automatically = true;
    int checks = 0;
    QString unavailable;
};

}  // namespace corvane::test
