/*
 * Checks which pieces of plain text are taken as links and what URL each becomes. A table pairs a
 * text with the links expected from it, compared as strings and in order. Two further tests look
 * inside the URLs, because a string alone does not show whether a part was read as scheme, host or
 * path.
 */
#include "Corvane/helpers/DetectLinks.h"

#include <gtest/gtest.h>

namespace corvane::helpers {
namespace {

struct LinkCase {
    // Used as the suffix of the test's name, so it must be unique and hold only letters, digits
    // and underscores.
    const char* name;
    QString text;
    // No value means that detectLinks returns no list at all, not an empty one.
    std::optional<QStringList> expected;
};

class DetectLinksIn : public ::testing::TestWithParam<LinkCase> {};

TEST_P(DetectLinksIn, FindsTheLinksAsWrittenInTextOrder) {
    auto links = detectLinks(GetParam().text);
    if (!GetParam().expected) {
        // The message is evaluated only when the expectation fails, that is, when there is a list
        // to take the first link from.
        EXPECT_FALSE(links) << links->constFirst().toString().toStdString();
        return;
    }
    ASSERT_TRUE(links);
    QStringList found;
    for (const auto& link : *links) found << link.toString();
    EXPECT_EQ(found, *GetParam().expected);
}

// The rows fix where a link ends: the full stop after "#top" is dropped, and so is the parenthesis
// closing "(docs at ...)", but the one in "Rust_(language)" stays because its partner is inside
// the link. Localhost and numeric addresses count only with a port, and not after a user name and
// "@". A bare host with a port comes back with "//" in front.
INSTANTIATE_TEST_SUITE_P(
    Texts, DetectLinksIn,
    ::testing::Values(
        LinkCase{"BareDomain", "Visit apple.com for more.", QStringList{"apple.com"}},
        LinkCase{"UrlWithScheme", "See https://example.com/path?q=1&r=2#top.",
                 QStringList{"https://example.com/path?q=1&r=2#top"}},
        LinkCase{"EmailAddress", "Write to someone.else@example.org, please", QStringList{"someone.else@example.org"}},
        LinkCase{"MailtoLink", "mailto:help@example.org", QStringList{"mailto:help@example.org"}},
        LinkCase{"WwwWithPathInParentheses", "(docs at www.example.co.uk/guide)",
                 QStringList{"www.example.co.uk/guide"}},
        LinkCase{"ParenthesesThatBelongToTheLink", "https://en.wikipedia.org/wiki/Rust_(language)",
                 QStringList{"https://en.wikipedia.org/wiki/Rust_(language)"}},
        LinkCase{"SeveralInOrder", "First b.org, then https://a.com and c@d.net",
                 QStringList{"b.org", "https://a.com", "c@d.net"}},
        LinkCase{"UpperCaseDomain", "GO TO EXAMPLE.COM NOW", QStringList{"EXAMPLE.COM"}},
        LinkCase{"SentenceWithoutLinks", "No links here: 3.14, file.txt, e.g. this, Mr.Smith and v1.2.3", std::nullopt},
        LinkCase{"EmptyText", "", std::nullopt},
        LinkCase{"SchemeAlone", "https:// and mailto:", std::nullopt},
        LinkCase{"AddressWithoutTopLevelDomain", "root@localhost", std::nullopt},
        LinkCase{"BareDomainWithPort", "Open example.com:8080/admin, then log in",
                 QStringList{"//example.com:8080/admin"}},
        LinkCase{"LocalhostWithPort", "Served at localhost:3000/path.", QStringList{"//localhost:3000/path"}},
        LinkCase{"AddressWithPort", "(router: 192.168.1.10:8080)", QStringList{"//192.168.1.10:8080"}},
        LinkCase{"LocalhostOrAddressWithoutPort", "localhost, 192.168.1.10 and version 1.2.3.4", std::nullopt},
        LinkCase{"NotAnAddress", "300.1.1.1:80, 1.2.3.4.5:80 and 1.2.3.4:80x", std::nullopt},
        LinkCase{"UserAtHostWithPort", "root@localhost:22 and admin@192.168.1.10:8080", std::nullopt}),
    [](const ::testing::TestParamInfo<LinkCase>& testCase) { return std::string(testCase.param.name); });

TEST(DetectLinks, ABareDomainBecomesAUrlWithoutScheme) {
    auto links = detectLinks(QStringLiteral("apple.com"));
    ASSERT_TRUE(links);
    ASSERT_EQ(links->size(), 1);
    // With no scheme and no "//", the whole of "apple.com" is the URL's path and its host is
    // empty, so code that opens the link has to supply the scheme.
    EXPECT_TRUE(links->constFirst().scheme().isEmpty());
    EXPECT_EQ(detectLinks(QStringLiteral("https://apple.com"))->constFirst().scheme(), QStringLiteral("https"));
}

// Written as is, the host of "example.com:8080" would read as a scheme.
TEST(DetectLinks, ABareAddressWithAPortKeepsHostAndPortWithoutScheme) {
    // One text for each kind of host that may carry a port: a domain, localhost in any case, and a
    // numeric address.
    for (const auto* text : {"example.com:8080/a", "LOCALHOST:3000/a", "10.0.0.1:8080/a"}) {
        SCOPED_TRACE(text);
        const auto links = detectLinks(QString::fromLatin1(text));
        ASSERT_TRUE(links);
        ASSERT_EQ(links->size(), 1);
        const auto& link = links->constFirst();
        EXPECT_TRUE(link.scheme().isEmpty());
        EXPECT_FALSE(link.host().isEmpty());
        EXPECT_GT(link.port(), 0);
        EXPECT_EQ(link.path(), QStringLiteral("/a"));
    }
}

}  // namespace
}  // namespace corvane::helpers
