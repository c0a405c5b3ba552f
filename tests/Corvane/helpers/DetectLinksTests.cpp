#include "Corvane/helpers/DetectLinks.h"

#include <gtest/gtest.h>

namespace corvane::helpers {
namespace {

struct LinkCase {
    const char* name;
    QString text;
    std::optional<QStringList> expected;
};

class DetectLinksIn : public ::testing::TestWithParam<LinkCase> {};

TEST_P(DetectLinksIn, FindsTheLinksAsWrittenInTextOrder) {
    auto links = detectLinks(GetParam().text);
    if (!GetParam().expected) {
        EXPECT_FALSE(links) << links->constFirst().toString().toStdString();
        return;
    }
    ASSERT_TRUE(links);
    QStringList found;
    for (const auto& link : *links) found << link.toString();
    EXPECT_EQ(found, *GetParam().expected);
}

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
        LinkCase{"AddressWithoutTopLevelDomain", "root@localhost", std::nullopt}),
    [](const ::testing::TestParamInfo<LinkCase>& testCase) { return std::string(testCase.param.name); });

TEST(DetectLinks, ABareDomainBecomesAUrlWithoutScheme) {
    auto links = detectLinks(QStringLiteral("apple.com"));
    ASSERT_TRUE(links);
    ASSERT_EQ(links->size(), 1);
    EXPECT_TRUE(links->constFirst().scheme().isEmpty());
    EXPECT_EQ(detectLinks(QStringLiteral("https://apple.com"))->constFirst().scheme(), QStringLiteral("https"));
}

}  // namespace
}  // namespace corvane::helpers
