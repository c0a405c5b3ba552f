#include "Corvane/helpers/DetectLinks.h"

#include <QRegularExpression>

#include <libpsl.h>

namespace corvane::helpers {
namespace {

// Built once: a host label, a domain ending in a name that looks like a top-level domain
// (letters, or its ASCII form), and the five kinds of link. A link never starts inside a
// word, an address or a path. The local machine and IPv4 addresses count only with a port
// ("localhost:3000", "192.168.1.10:8080"): without one they are as likely a version number
// or a host name in a sentence as an address to open.
const QRegularExpression& linkPattern() {
    static const QRegularExpression pattern = [] {
        const QString label = QStringLiteral(R"([\p{L}\p{N}](?:[\p{L}\p{N}\-]{0,61}[\p{L}\p{N}])?)");
        const QString domain = QStringLiteral(R"((?:%1\.)+(?<tld%2>\p{L}{2,63}|xn--[A-Za-z0-9\-]{1,59}))");
        const QString octet = QStringLiteral(R"((?:25[0-5]|2[0-4]\d|1\d\d|[1-9]?\d))");
        const QString path = QStringLiteral(R"((?:[/?#][^\s<>"]*)?)");
        const QString source =
            QStringLiteral(R"((?<![\p{L}\p{N}_@.\-/:%+])(?:)"
                           R"((?<scheme>[A-Za-z][A-Za-z0-9+.\-]*://[^\s<>"]+))"
                           R"(|(?<mailto>mailto:[^\s<>"]+))"
                           R"(|(?<email>[A-Za-z0-9._%+\-]+@%1))"
                           R"(|(?<domain>%2(?<port>:\d{1,5})?%3))"
                           R"(|(?<local>(?:(?i:localhost)|%4(?:\.%4){3}):\d{1,5}(?![\p{L}\p{N}_])%3)))")
                .arg(domain.arg(label, QStringLiteral("1")), domain.arg(label, QStringLiteral("2")), path, octet);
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

// A link as written, and whether it is a host with a port but no scheme.
struct Link {
    QString text;
    bool hostWithPort = false;
};

std::optional<Link> linkText(const QRegularExpressionMatch& match) {
    for (const auto* withDomain : {"email", "domain"}) {
        if (match.capturedLength(QString::fromLatin1(withDomain)) == 0) continue;
        const auto tld = match.capturedLength(QStringLiteral("tld1")) > 0 ? match.captured(QStringLiteral("tld1"))
                                                                          : match.captured(QStringLiteral("tld2"));
        if (!isTopLevelDomain(tld)) return std::nullopt;
        return Link{trimmedLink(match.captured(QString::fromLatin1(withDomain))),
                    match.capturedLength(QStringLiteral("port")) > 0};
    }
    if (match.capturedLength(QStringLiteral("local")) > 0) {
        return Link{trimmedLink(match.captured(QStringLiteral("local"))), true};
    }
    auto link = trimmedLink(match.captured(0));
    if (link.endsWith(QStringLiteral("://")) || link.endsWith(u':')) return std::nullopt;
    return Link{link};
}

// Written as is, "example.com:8080" would be read as the scheme "example.com" with the path
// "8080"; as a reference without scheme ("//example.com:8080") it keeps host and port.
QUrl urlOf(const Link& link) {
    return link.hostWithPort ? QUrl(QStringLiteral("//") + link.text) : QUrl(link.text);
}

}  // namespace

std::optional<QList<QUrl>> detectLinks(const QString& text) {
    QList<QUrl> links;
    auto matches = linkPattern().globalMatch(text);
    while (matches.hasNext()) {
        const auto link = linkText(matches.next());
        if (!link) continue;
        const auto url = urlOf(*link);
        if (url.isValid()) links.append(url);
    }
    if (links.isEmpty()) return std::nullopt;
    return links;
}

}  // namespace corvane::helpers
