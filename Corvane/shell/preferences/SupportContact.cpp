/*
 * Turns two string settings into an address and links. Nothing built is kept: each call asks the
 * keys again, and the mail and page links are made from emailAddress and webSite.
 */
#include "Corvane/shell/preferences/SupportContact.h"

#include "Corvane/pipeline/settings/DefaultsKey.h"

#include <QUrlQuery>

#include <string>

namespace corvane::shell {
namespace {

using StringKey = pipeline::DefaultsKey<std::string>;

// The key is made on first use, so it does not depend on the order in which static objects start.
const StringKey& supportEmailAddressKey() {
    static const StringKey key("SupportEmailAddress", "support@corvane.app");
    return key;
}

const StringKey& supportWebSiteKey() {
    static const StringKey key("SupportWebSite", "https://corvane.app");
    return key;
}

QString text(const StringKey& key) { return QString::fromStdString(key.value()); }

}  // namespace

QString SupportContact::emailAddress() { return text(supportEmailAddressKey()); }

QUrl SupportContact::webSite() { return QUrl(text(supportWebSiteKey())); }

QUrl SupportContact::mailLink() { return QUrl(QStringLiteral("mailto:") + emailAddress()); }

QUrl SupportContact::feedbackMail() {
    QUrl mail = mailLink();
    QUrlQuery query;
    query.addQueryItem(QStringLiteral("subject"), QStringLiteral("Corvane Feedback"));
    mail.setQuery(query);
    return mail;
}

QUrl SupportContact::webPage(const QString& path) {
    QUrl page = webSite();
    // Slashes at the end are dropped because the added path brings its own: "/docs//" and "/help"
    // give "/docs/help".
    QString base = page.path();
    while (base.endsWith(u'/')) base.chop(1);
    page.setPath(base + path);
    return page;
}

}  // namespace corvane::shell
