/*
 * Decides from the text of a feed address alone, without contacting it, whether the address is
 * absent, refused or accepted.
 */
#include "platform/desktop/UpdateFeedAddress.h"

#include <QHostAddress>

#ifndef CORVANE_UPDATE_FEED_URL
#define CORVANE_UPDATE_FEED_URL ""
#endif

namespace platform::desktop {
namespace {

bool isLoopback(const QString& host) {
    if (host.compare(QLatin1String("localhost"), Qt::CaseInsensitive) == 0) return true;
    const QHostAddress address(host);
    return !address.isNull() && address.isLoopback();
}

bool mayBeRead(const QUrl& url) {
    if (!url.isValid() || url.host().isEmpty()) return false;
    if (url.scheme() == QLatin1String("https")) return true;
    return url.scheme() == QLatin1String("http") && isLoopback(url.host());
}

}  // namespace

UpdateFeedAddress UpdateFeedAddress::fromSetting(const QString& text) {
    const auto trimmed = text.trimmed();
    if (trimmed.isEmpty()) return {};
    const QUrl url(trimmed, QUrl::StrictMode);
    // A refused address is returned with its status, so callers must check the status before using
    // the URL.
    return {mayBeRead(url) ? Status::accepted : Status::refused, url};
}

QString UpdateFeedAddress::builtIn() { return QString::fromUtf8(CORVANE_UPDATE_FEED_URL); }

}  // namespace platform::desktop
