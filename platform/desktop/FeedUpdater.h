#pragma once

#include "platform/desktop/FeedFetch.h"
#include "platform/desktop/ReleaseVersion.h"
#include "platform/desktop/SoftwareUpdater.h"
#include "platform/desktop/UpdateCheckOutcome.h"
#include "platform/desktop/UpdateFeedAddress.h"

#include <QNetworkAccessManager>
#include <QString>
#include <QTimer>

#include <chrono>
#include <memory>
#include <string>
#include <string_view>

namespace platform {
class Clock;
}

namespace platform::desktop {

class UserDefaults;

// Looks for a new release in a feed on the web (see UpdateFeed) and, when there is one,
// offers to open its release page in the browser. Nothing is downloaded but the feed, and
// nothing is run.
//
// Settings: the feed's address (a blank one: the address built in; none at all: this build
// never checks), whether to check by itself, and when the last check started. An automatic
// check runs at most once a day and speaks up only about a newer release; a check the user
// asked for always shows how it ended. Main thread.
class FeedUpdater final : public SoftwareUpdater {
public:
    static constexpr std::string_view kFeedAddressKey = "UpdateFeedURL";
    static constexpr std::string_view kAutomaticChecksKey = "AutomaticallyCheckForUpdates";
    // Seconds since 1970-01-01T00:00:00Z.
    static constexpr std::string_view kLastCheckKey = "LastUpdateCheckTime";

    struct Options {
        std::shared_ptr<UserDefaults> defaults;
        // Ours, as "1.4.0"; one that is not a release number counts as release 0.
        std::string currentVersion;
        QString programName;
        QString builtInFeedAddress;
        const platform::Clock* clock = nullptr;  // none: the system clock
        std::chrono::milliseconds timeout = std::chrono::seconds(15);
        // How often a running program looks whether a day has passed since the last check.
        std::chrono::milliseconds automaticCheckInterval = std::chrono::hours(1);
    };

    explicit FeedUpdater(Options options);
    ~FeedUpdater() override;
    FeedUpdater(const FeedUpdater&) = delete;
    FeedUpdater& operator=(const FeedUpdater&) = delete;

    // The running program's updater: its settings store, version, display name and the
    // feed address this build was made with. Needs the application object.
    static std::unique_ptr<FeedUpdater> forRunningProgram();

    bool automaticallyChecksForUpdates() const override;
    void setAutomaticallyChecksForUpdates(bool automatically) override;
    // While an automatic check runs, it is made the user's: its outcome will be shown.
    void checkForUpdates() override;
    QString unavailabilityReason() const override;

    // From now on, checks by itself whenever automatic checks are on and one is due. The
    // program calls it once, at start-up.
    void startAutomaticChecks();
    // On, with a feed we may read, and no check started in the last 24 hours (a last check
    // in the future, after the clock was set back, does not count).
    bool automaticCheckIsDue() const;
    bool isChecking() const { return fetch_ != nullptr; }
    UpdateFeedAddress feedAddress() const;

private:
    void checkIfDue();
    void start(bool byUser);
    void finish(const FeedFetch::Result& result);
    UpdateCheckOutcome outcomeOf(const FeedFetch::Result& result) const;
    void present(const UpdateCheckOutcome& outcome) const;

    Options options_;
    ReleaseVersion currentVersion_;
    bool userIsWaiting_ = false;
    bool automaticChecksStarted_ = false;
    // Outlives the fetch, whose reply it owns, and the work queued on it.
    QNetworkAccessManager network_;
    QTimer automaticTimer_;
    std::shared_ptr<FeedFetch> fetch_;
};

}  // namespace platform::desktop
