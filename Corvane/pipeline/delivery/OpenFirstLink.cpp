#include "Corvane/pipeline/delivery/OpenFirstLink.h"

#include "Corvane/helpers/DetectLinks.h"
#include "Corvane/pipeline/layout/GraphemeClusters.h"
#include "Corvane/pipeline/settings/SettingsKeys.h"
#include "platform/desktop/Desktop.h"
#include "platform/desktop/Workspace.h"

#include <QUrl>

#include <optional>

namespace corvane::pipeline {
namespace {

// A text may hold this many characters besides its link and still count as the link.
constexpr std::size_t kCharactersBesideLink = 70;

std::size_t characterCount(const QString& text) {
    const auto utf8 = text.toStdString();
    return GraphemeClusters::characterCount(utf8);
}

// The link as the text wrote it: a host with a port but no scheme comes from the link
// finder as a reference without scheme ("//example.com:8080").
QString asWritten(const QUrl& link) {
    auto written = link.toString();
    if (!link.host().isEmpty() && written.startsWith(QStringLiteral("//"))) written.remove(0, 2);
    return written;
}

// A link written without a scheme: an e-mail address becomes a mail link, anything else a
// secure web address of that host. A host with a port is a web address whatever its path
// holds.
std::optional<QUrl> withScheme(const QUrl& link) {
    const auto written = asWritten(link);
    const bool mail = link.host().isEmpty() && written.contains(u'@');
    const QUrl url(mail ? QStringLiteral("mailto:") + written : QStringLiteral("https://") + written, QUrl::StrictMode);
    if (!url.isValid()) return std::nullopt;
    return url;
}

}  // namespace

bool isOpenableLinkScheme(const QString& scheme) {
    const auto lower = scheme.toLower();
    return lower == u"http" || lower == u"https" || lower == u"mailto";
}

void openFirstLink(const QString& text) {
    if (!SettingsKeys::isOpenLinksEnabled().value()) return;
    const auto links = helpers::detectLinks(text);
    if (!links || links->isEmpty()) return;
    const QUrl& link = links->front();
    if (characterCount(asWritten(link)) + kCharactersBesideLink < characterCount(text)) return;

    auto& workspace = *platform::desktop::Desktop::services().workspace;
    if (!link.scheme().isEmpty()) {
        if (isOpenableLinkScheme(link.scheme())) workspace.openURL(link);
        return;
    }
    if (const auto url = withScheme(link)) workspace.openURL(*url);
}

}  // namespace corvane::pipeline
