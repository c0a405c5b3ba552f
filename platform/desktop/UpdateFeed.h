#pragma once

#include "platform/desktop/ReleaseVersion.h"

#include <QByteArray>
#include <QUrl>

#include <optional>

namespace platform::desktop {

// What the release feed says: the newest release and the web page about it. The feed is one
// JSON object, UTF-8, at most 64 KiB; other members are ignored, so the feed may grow:
//
//     {
//         "version": "1.4.0",
//         "releasePage": "https://example.org/corvane/releases/1.4.0"
//     }
//
// "version" is dotted decimal numbers (see ReleaseVersion). "releasePage" is an absolute
// http or https address with a host; it is only ever shown in the user's browser.
struct UpdateFeed {
    ReleaseVersion version;
    QUrl releasePage;

    // None when `json` is not such an object.
    static std::optional<UpdateFeed> parse(const QByteArray& json);
};

}  // namespace platform::desktop
