#pragma once

#include <QString>

namespace platform::desktop {

// Tells the user when a newer release of the program exists and offers its release page. It
// never downloads or runs anything. Main thread.
class SoftwareUpdater {
public:
    virtual ~SoftwareUpdater() = default;

    // Whether the updater looks for a new release by itself (at most once a day).
    virtual bool automaticallyChecksForUpdates() const = 0;
    virtual void setAutomaticallyChecksForUpdates(bool automatically) = 0;

    // A check the user asked for: its outcome is always shown, also "up to date" and failures.
    virtual void checkForUpdates() = 0;

    // Why this updater can never find a release (it has no feed it may read), in words for the
    // user; empty when it can. Automatic checks are then silently skipped, so whoever offers
    // to turn them on says this instead.
    virtual QString unavailabilityReason() const = 0;
};

}  // namespace platform::desktop
