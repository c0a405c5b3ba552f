/*
 * Checks the three steps by which update information is read: dotted version numbers, the JSON
 * feed that carries a version and a release page, and the address the feed is fetched from. Each
 * parser is run over a table of accepted and rejected texts. The feed rows rely on the version
 * rules tested before them, since a feed with an unreadable version is rejected as a whole.
 */
#include "platform/desktop/ReleaseVersion.h"
#include "platform/desktop/UpdateFeed.h"
#include "platform/desktop/UpdateFeedAddress.h"
#include "tests/support/CaseName.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>

namespace platform::desktop {
namespace {

using corvane::test::CaseName;

struct VersionTextCase {
    const char* name;
    std::string text;
    // When present, this is the text toString() gives back, which may differ from the input.
    std::optional<std::string> normalized;  // none: not a version
};

class ReleaseVersionText : public ::testing::TestWithParam<VersionTextCase> {};

TEST_P(ReleaseVersionText, ParsesOnlyDottedNumbers) {
    const auto version = ReleaseVersion::parse(GetParam().text);
    // Ends the test on a mismatch, so the expected text is dereferenced below only when it exists.
    ASSERT_EQ(version.has_value(), GetParam().normalized.has_value());
    if (version) {
        EXPECT_EQ(version->toString(), *GetParam().normalized);
    }
}

// The limits are tested from both sides: 16 parts pass and 17 do not, and 4294967295, the largest
// unsigned 32-bit number, passes while one more is rejected instead of wrapping to 0. Leading
// zeros are dropped, so "01.002" becomes "1.2", but a trailing ".0" is kept. Nothing is trimmed:
// one blank at the end makes the text invalid.
INSTANTIATE_TEST_SUITE_P(
    Texts, ReleaseVersionText,
    ::testing::Values(VersionTextCase{"ThreeParts", "1.4.10", "1.4.10"}, VersionTextCase{"OnePart", "7", "7"},
                      VersionTextCase{"LeadingZeros", "01.002", "1.2"},
                      VersionTextCase{"LargestPart", "4294967295.0", "4294967295.0"},
                      VersionTextCase{"SixteenParts", "1.2.3.4.5.6.7.8.9.10.11.12.13.14.15.16",
                                      "1.2.3.4.5.6.7.8.9.10.11.12.13.14.15.16"},
                      VersionTextCase{"SeventeenParts", "1.2.3.4.5.6.7.8.9.10.11.12.13.14.15.16.17", std::nullopt},
                      VersionTextCase{"PartTooLarge", "4294967296.0", std::nullopt},
                      VersionTextCase{"Empty", "", std::nullopt}, VersionTextCase{"EmptyPart", "1..2", std::nullopt},
                      VersionTextCase{"TrailingDot", "1.2.", std::nullopt},
                      VersionTextCase{"LeadingDot", ".1", std::nullopt},
                      VersionTextCase{"Letters", "1.2b", std::nullopt},
                      VersionTextCase{"PrefixV", "v1.2", std::nullopt},
                      VersionTextCase{"Sign", "1.-2", std::nullopt},
                      VersionTextCase{"PlusSign", "+1.2", std::nullopt},
                      VersionTextCase{"Blank", "1.2 ", std::nullopt}),
    CaseName());

struct OrderCase {
    const char* name;
    std::string older;
    std::string newer;
};

class ReleaseVersionOrder : public ::testing::TestWithParam<OrderCase> {};

TEST_P(ReleaseVersionOrder, ComparesPartsAsNumbers) {
    // Dereferenced without a check, so both texts of a row must be valid versions.
    const auto older = *ReleaseVersion::parse(GetParam().older);
    const auto newer = *ReleaseVersion::parse(GetParam().newer);
    EXPECT_LT(older, newer);
    // The reverse comparison and the inequality are checked too, so that the operators cannot
    // disagree with each other.
    EXPECT_GT(newer, older);
    EXPECT_NE(older, newer);
}

INSTANTIATE_TEST_SUITE_P(Pairs, ReleaseVersionOrder,
                         ::testing::Values(OrderCase{"Patch", "1.2.3", "1.2.4"},
                                           OrderCase{"TwoDigitsAfterOne", "1.9", "1.10"},
                                           OrderCase{"MajorWinsOverMinor", "1.99.99", "2.0"},
                                           OrderCase{"MorePartsNonZero", "1.2", "1.2.0.1"},
                                           OrderCase{"LargeParts", "4294967294", "4294967295"}),
                         CaseName());

TEST(ReleaseVersion, MissingPartsCountAsZero) {
    // Equality ignores trailing zeros even though toString() keeps them, so equal versions can
    // have different texts.
    EXPECT_EQ(*ReleaseVersion::parse("1.2"), *ReleaseVersion::parse("1.2.0.0"));
    // A default-constructed version equals zero and so comes before any version with a part that
    // is not zero.
    EXPECT_EQ(ReleaseVersion(), *ReleaseVersion::parse("0.0"));
    EXPECT_LT(ReleaseVersion(), *ReleaseVersion::parse("0.0.1"));
}

struct FeedCase {
    const char* name;
    std::string json;
    std::optional<std::string> version;  // none: not a feed
};

class FeedText : public ::testing::TestWithParam<FeedCase> {};

TEST_P(FeedText, IsReadOnlyWhenItNamesAVersionAndAWebPage) {
    const auto feed = UpdateFeed::parse(QByteArray::fromStdString(GetParam().json));
    // The presence of a feed is compared first; a row without a version expects the whole feed to
    // be rejected, not a feed with an empty version.
    ASSERT_EQ(feed.has_value(), GetParam().version.has_value());
    if (feed) {
        EXPECT_EQ(feed->version.toString(), *GetParam().version);
    }
}

// The version must be a JSON string: as a number, 1.10 could not be told from 1.1. The page must
// be an absolute http or https URL with a host, which rules out files, scripts, other schemes and
// relative paths. Unknown members are ignored. The script row uses the raw string delimiter j
// because its text contains a parenthesis followed by a quote, which would end a plain raw string
// early.
INSTANTIATE_TEST_SUITE_P(
    Feeds, FeedText,
    ::testing::Values(
        FeedCase{"Https", R"({"version": "1.4.0", "releasePage": "https://example.org/r/1.4.0"})", "1.4.0"},
        FeedCase{"HttpAndMoreMembers",
                 R"({"version": "2", "releasePage": "http://example.org/r", "notes": ["x"], "size": 3})", "2"},
        FeedCase{"NotJson", "<html>It works!</html>", std::nullopt},
        FeedCase{"Empty", "", std::nullopt},
        FeedCase{"Array", R"([{"version": "1.4.0", "releasePage": "https://example.org/"}])", std::nullopt},
        FeedCase{"NoVersion", R"({"releasePage": "https://example.org/"})", std::nullopt},
        FeedCase{"VersionAsNumber", R"({"version": 1.4, "releasePage": "https://example.org/"})", std::nullopt},
        FeedCase{"VersionNotDotted", R"({"version": "1.4-beta", "releasePage": "https://example.org/"})",
                 std::nullopt},
        FeedCase{"NoPage", R"({"version": "1.4.0"})", std::nullopt},
        FeedCase{"FilePage", R"({"version": "1.4.0", "releasePage": "file:///etc/passwd"})", std::nullopt},
        FeedCase{"ScriptPage", R"j({"version": "1.4.0", "releasePage": "javascript:alert(1)"})j", std::nullopt},
        FeedCase{"CommandPage", R"({"version": "1.4.0", "releasePage": "ssh://example.org/"})", std::nullopt},
        FeedCase{"RelativePage", R"({"version": "1.4.0", "releasePage": "/releases/1.4.0"})", std::nullopt},
        FeedCase{"PageWithoutHost", R"({"version": "1.4.0", "releasePage": "https:///releases"})", std::nullopt},
        FeedCase{"TruncatedJson", R"({"version": "1.4.0", "releasePage": "https://example.org/)", std::nullopt}),
    CaseName());

struct AddressCase {
    const char* name;
    QString text;
    // Three outcomes: an address that can be used, one that is rejected, and no address at all.
    UpdateFeedAddress::Status status;
};

class FeedAddress : public ::testing::TestWithParam<AddressCase> {};

// The feed picks the page the user is sent to: only HTTPS, or plain HTTP on this machine.
TEST_P(FeedAddress, IsAcceptedOnlyOverHttpsOrOnThisMachine) {
    EXPECT_EQ(UpdateFeedAddress::fromSetting(GetParam().text).status, GetParam().status);
}

using Status = UpdateFeedAddress::Status;
// Surrounding blanks are trimmed, so a text of blanks alone counts as absent, not refused. Plain
// HTTP is accepted for localhost in any letter case, for IPv6 loopback and for IPv4 loopback
// numbers other than the usual one. The host must match as a whole: the lookalike rows only begin
// with a local name and are refused, as is a private network. Being local does not help another
// scheme, as the Ftp row shows.
INSTANTIATE_TEST_SUITE_P(
    Addresses, FeedAddress,
    ::testing::Values(AddressCase{"Https", "https://updates.example.org/feed.json", Status::accepted},
                      AddressCase{"HttpsWithBlanksAround", "  https://updates.example.org/feed.json\n", Status::accepted},
                      AddressCase{"HttpLoopback", "http://127.0.0.1:8080/feed.json", Status::accepted},
                      AddressCase{"HttpAnyLoopback", "http://127.5.6.7/feed.json", Status::accepted},
                      AddressCase{"HttpLoopbackIPv6", "http://[::1]:8080/feed.json", Status::accepted},
                      AddressCase{"HttpLocalhost", "http://LocalHost/feed.json", Status::accepted},
                      AddressCase{"HttpElsewhere", "http://updates.example.org/feed.json", Status::refused},
                      AddressCase{"HttpLookalikeHost", "http://127.0.0.1.example.org/feed.json", Status::refused},
                      AddressCase{"HttpLocalhostLookalike", "http://localhost.example.org/feed.json", Status::refused},
                      AddressCase{"HttpPrivateNetwork", "http://192.168.1.1/feed.json", Status::refused},
                      AddressCase{"File", "file:///tmp/feed.json", Status::refused},
                      AddressCase{"Ftp", "ftp://127.0.0.1/feed.json", Status::refused},
                      AddressCase{"HttpsWithoutHost", "https:///feed.json", Status::refused},
                      AddressCase{"Relative", "feed.json", Status::refused},
                      AddressCase{"Empty", "", Status::absent},
                      AddressCase{"Blank", "   ", Status::absent}),
    CaseName());

}  // namespace
}  // namespace platform::desktop
