#include "Corvane/pipeline/OpenFirstLink.h"

#include "Corvane/helpers/DetectLinks.h"
#include "Corvane/pipeline/GraphemeClusters.h"
#include "Corvane/pipeline/SettingsKeys.h"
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

// A link written without a scheme: an e-mail address becomes a mail link, anything else a
// secure web address of that host.
std::optional<QUrl> withScheme(const QString& link) {
    const QUrl url(link.contains(u'@') ? QStringLiteral("mailto:") + link : QStringLiteral("https://") + link,
                   QUrl::StrictMode);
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
    const QString written = link.toString();
    if (characterCount(written) + kCharactersBesideLink < characterCount(text)) return;

    auto& workspace = *platform::desktop::Desktop::services().workspace;
    if (!link.scheme().isEmpty()) {
        if (isOpenableLinkScheme(link.scheme())) workspace.openURL(link);
        return;
    }
    if (const auto url = withScheme(written)) workspace.openURL(*url);
}

}  // namespace corvane::pipeline
