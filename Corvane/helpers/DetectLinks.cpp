#include "Corvane/helpers/DetectLinks.h"

#include <QRegularExpression>

#include <libpsl.h>

namespace corvane::helpers {
namespace {

// Built once: a host label, a domain ending in a name that looks like a top-level domain
// (letters, or its ASCII form), and the four kinds of link. A link never starts inside a
// word, an address or a path.
const QRegularExpression& linkPattern() {
    static const QRegularExpression pattern = [] {
        const QString label = QStringLiteral(R"([\p{L}\p{N}](?:[\p{L}\p{N}\-]{0,61}[\p{L}\p{N}])?)");
        const QString domain = QStringLiteral(R"((?:%1\.)+(?<tld%2>\p{L}{2,63}|xn--[A-Za-z0-9\-]{1,59}))");
        const QString source = QStringLiteral(R"((?<![\p{L}\p{N}_@.\-/:%+])(?:)"
                                               R"((?<scheme>[A-Za-z][A-Za-z0-9+.\-]*://[^\s<>"]+))"
                                               R"(|(?<mailto>mailto:[^\s<>"]+))"
                                               R"(|(?<email>[A-Za-z0-9._%+\-]+@%1))"
                                               R"(|(?<domain>%2(?::\d{1,5})?(?:[/?#][^\s<>"]*)?)))")
                                    .arg(domain.arg(label, QStringLiteral("1")), domain.arg(label, QStringLiteral("2")));
        return QRegularExpression(source, QRegularExpression::UseUnicodePropertiesOption);
    }();
    return pattern;
}

bool isTopLevelDomain(const QString& name) {
    static const psl_ctx_t* const list = [] {
        const psl_ctx_t* latest = psl_latest(nullptr);
        return latest != nullptr ? latest : psl_builtin();
    }();
    if (list == nullptr) return false;
    // Without the star rule every single label would count as a public suffix.
    return psl_is_public_suffix2(list, name.toLower().toUtf8().constData(), PSL_TYPE_ICANN | PSL_TYPE_NO_STAR_RULE) != 0;
}

// Punctuation that ends a sentence is not part of the link, nor a closing bracket that
// the link did not open.
QString trimmedLink(QString link) {
    static const QString trailing = QStringLiteral(".,;:!?'\"");
    while (!link.isEmpty()) {
        const QChar last = link.back();
        const bool unbalancedParenthesis = last == u')' && link.count(u')') > link.count(u'(');
        const bool unbalancedBracket = last == u']' && link.count(u']') > link.count(u'[');
        if (!trailing.contains(last) && !unbalancedParenthesis && !unbalancedBracket) break;
        link.chop(1);
    }
    return link;
}

std::optional<QString> linkText(const QRegularExpressionMatch& match) {
    for (const auto* withDomain : {"email", "domain"}) {
        if (match.capturedLength(QString::fromLatin1(withDomain)) == 0) continue;
        const auto tld = match.capturedLength(QStringLiteral("tld1")) > 0 ? match.captured(QStringLiteral("tld1"))
                                                                          : match.captured(QStringLiteral("tld2"));
        if (!isTopLevelDomain(tld)) return std::nullopt;
        return trimmedLink(match.captured(QString::fromLatin1(withDomain)));
    }
    auto link = trimmedLink(match.captured(0));
    if (link.endsWith(QStringLiteral("://")) || link.endsWith(u':')) return std::nullopt;
    return link;
}

}  // namespace

std::optional<QList<QUrl>> detectLinks(const QString& text) {
    QList<QUrl> links;
    auto matches = linkPattern().globalMatch(text);
    while (matches.hasNext()) {
        auto link = linkText(matches.next());
        if (!link) continue;
        QUrl url(*link);
        if (url.isValid()) links.append(url);
    }
    if (links.isEmpty()) return std::nullopt;
    return links;
}

}  // namespace corvane::helpers
