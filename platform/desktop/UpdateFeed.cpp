/*
 * Turns the bytes of a release feed into a version and a page address. The checks run from the
 * outside in (JSON syntax, an object at the top, then the two members), and one failure rejects
 * the whole feed, so a caller never gets half of it.
 */
#include "platform/desktop/UpdateFeed.h"

#include <QJsonDocument>
#include <QJsonObject>
#include <QJsonParseError>

namespace platform::desktop {
namespace {

std::optional<QUrl> webPage(const QJsonValue& value) {
    if (!value.isString()) return std::nullopt;
    const QUrl page(value.toString(), QUrl::StrictMode);
    const bool web = page.scheme() == QLatin1String("https") || page.scheme() == QLatin1String("http");
    if (!page.isValid() || !web || page.host().isEmpty()) return std::nullopt;
    return page;
}

}  // namespace

std::optional<UpdateFeed> UpdateFeed::parse(const QByteArray& json) {
    QJsonParseError error{};
    const auto document = QJsonDocument::fromJson(json, &error);
    if (error.error != QJsonParseError::NoError || !document.isObject()) return std::nullopt;
    const auto object = document.object();
    const auto version = object.value(QLatin1String("version"));
    if (!version.isString()) return std::nullopt;
    const auto parsed = ReleaseVersion::parse(version.toString().toStdString());
    const auto page = webPage(object.value(QLatin1String("releasePage")));
    if (!parsed || !page) return std::nullopt;
    return UpdateFeed{*parsed, *page};
}

}  // namespace platform::desktop
