#pragma once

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
};

}  // namespace platform::desktop
