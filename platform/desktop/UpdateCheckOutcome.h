#pragma once

#include "platform/desktop/Alert.h"
#include "platform/desktop/UpdateFeed.h"

#include <QString>

#include <optional>

namespace platform::desktop {

// How a check for a new release ended, and the alert that tells the user.
struct UpdateCheckOutcome {
    enum class Kind {
        newerVersion,        // the feed names a newer release
        upToDate,            // the same release as ours, or an older one
        malformedFeed,       // an answer that is not a feed
        noAnswer,            // the deadline passed first
        unreachable,         // no connection, or an error status
        noFeedAddress,       // this build has no feed to read
        refusedFeedAddress,  // the feed's address is not one we may read
    };

    Kind kind;
    std::optional<UpdateFeed> feed = std::nullopt;  // with newerVersion and upToDate
    QString detail = {};                            // with unreachable: what the network said

    // The alert for this outcome. For newerVersion its first button opens the release page.
    // `programName` and `currentVersion` are ours, as the user knows them.
    Alert alert(const QString& programName, const QString& currentVersion) const;
};

}  // namespace platform::desktop
