#pragma once

#include <QString>
#include <QUrl>

namespace platform::desktop {

// Where the updater reads the release feed, and whether it may. The feed decides which page
// the user is sent to, so it is only read over HTTPS; plain HTTP is allowed to this machine
// alone (a feed served locally, as in tests), where no one on the way can change it.
struct UpdateFeedAddress {
    enum class Status { absent, refused, accepted };

    // The address as the settings hold it (blanks around it are ignored).
    static UpdateFeedAddress fromSetting(const QString& text);
    // The address compiled into this build; empty when the build has none.
    static QString builtIn();

    Status status = Status::absent;
    QUrl url;
};

}  // namespace platform::desktop
