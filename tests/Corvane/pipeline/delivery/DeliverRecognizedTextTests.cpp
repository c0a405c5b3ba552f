/*
 * Checks what becomes of a recognized text: it is copied, spoken when speech is on, confirmed
 * unless success notifications are off, and searched for a link when link opening is on. Each test
 * sets its switches through Keys, calls deliverRecognizedText() once and reads the effects back
 * from desktop_, the HUDs, the announcements and the stored settings. The parameterized
 * LinkOpening suite sends one text per case down the same path to fix which links open.
 */
#include "Corvane/pipeline/delivery/DeliverRecognizedText.h"
#include "Corvane/pipeline/settings/SettingsKeys.h"
#include "TextRecognitionSupport/CaptureActivity.h"
#include "tests/support/pipeline/DesktopFixture.h"

#include "tests/support/CaseName.h"

#include <gtest/gtest.h>

namespace corvane::pipeline {
namespace {

using Keys = SettingsKeys;

class Delivery : public test::DesktopTest {
protected:
    QStringList openedLinks() const {
        QStringList links;
        for (const auto& url : desktop_.workspace->opened) links << url.toString();
        return links;
    }
};

// Starting the count at 2 shows that a delivery sets it back to 0 instead of lowering it by one.
// The announcement and the HUD have different wordings, so each is compared with its own text.
TEST_F(Delivery, CopiesSpeaksAndConfirmsAndEndsTheRunOfEmptyReadings) {
    Keys::textNoDetectedCount().set(2);
    Keys::textToSpeech().set(true);
    TextRecognition::deliverRecognizedText(QStringLiteral("Hello world"));

    EXPECT_EQ(desktop_.pasteboard->string(), QStringLiteral("Hello world"));
    ASSERT_EQ(desktop_.voices.size(), 1U);
    EXPECT_EQ(desktop_.voices[0]->spoken, QStringList{"Hello world"});
    EXPECT_EQ(Keys::textNoDetectedCount().value(), 0);
    EXPECT_EQ(announcements(), QStringList{"Text Copied to Clipboard"});
    EXPECT_EQ(hudLabels(), QStringList{"Copied to Clipboard"});
}

TEST_F(Delivery, WithSuccessNotificationsOffNothingIsShownOrAnnouncedButTheRestHappens) {
    Keys::disableSuccessNotifications().set(true);
    Keys::textNoDetectedCount().set(1);
    TextRecognition::deliverRecognizedText(QStringLiteral("quiet"));
    EXPECT_EQ(desktop_.pasteboard->string(), QStringLiteral("quiet"));
    EXPECT_EQ(Keys::textNoDetectedCount().value(), 0);
    EXPECT_TRUE(announcements().isEmpty());
    EXPECT_TRUE(hudLabels().isEmpty());
}

TEST_F(Delivery, TakesTheProgressDownFirst) {
    auto& activity = CaptureActivity::shared();
    const auto id = activity.beginSelection();
    ASSERT_TRUE(id);
    activity.beginRecognition(*id, true);
    // Progress appears only once its delay has passed on the manual clock and the executor has
    // then run, so both steps are needed. Without the assertion that follows, the final check
    // could pass on progress that was never shown.
    clock_.advance(std::chrono::duration<double>(CaptureActivity::progressDelay).count());
    executor_->runUntilIdle();
    ASSERT_TRUE(activity.isShowingProgress());

    TextRecognition::deliverRecognizedText(QStringLiteral("done"));
    EXPECT_FALSE(activity.isShowingProgress());
    // CaptureActivity is shared by the whole process, and delivering the text does not end the
    // operation here, so the test ends it to leave none running for later tests.
    activity.finish(*id);
}

// Holds bare pointers, so a text built at run time must live in a string that outlasts the tests,
// as the namespace-scope constants below do.
struct LinkCase {
    const char* name;
    const char* text;
    const char* opened;  // nullptr: nothing opens
};

class LinkOpening : public Delivery, public ::testing::WithParamInterface<LinkCase> {};

TEST_P(LinkOpening, OpensOnlyWebAndMailLinksThatAreMostOfTheText) {
    Keys::isOpenLinksEnabled().set(true);
    TextRecognition::deliverRecognizedText(QString::fromUtf8(GetParam().text));
    // The whole list is compared, so opening a second link fails the case just as opening the
    // wrong one does. The clipboard must hold the full text whether or not a link opens.
    EXPECT_EQ(openedLinks(), GetParam().opened ? QStringList{QString::fromUtf8(GetParam().opened)} : QStringList{});
    EXPECT_EQ(desktop_.pasteboard->string(), QString::fromUtf8(GetParam().text));
}

const std::string seventy(70, 'x');
const std::string seventyOne(71, 'x');
const std::string withSeventy = "https://example.com " + seventy.substr(1);
const std::string withSeventyOne = "https://example.com " + seventyOne.substr(1);
const std::string portWithSeventy = "example.com:8080 " + seventy.substr(1);
const std::string portWithSeventyOne = "example.com:8080 " + seventyOne.substr(1);

// A host without a scheme gets https, and a port after it must not make the host look like a
// scheme, as in localhost:3000. An at sign in a path does not make a mail address, and a mailto
// link keeps its query. Schemes other than web and mail open nothing, even when a host and port
// that would open alone stand inside the text.
INSTANTIATE_TEST_SUITE_P(
    Texts, LinkOpening,
    ::testing::Values(
        LinkCase{"WebAddressWithScheme", "https://example.com/docs?q=1", "https://example.com/docs?q=1"},
        LinkCase{"BareDomainOpensOverHttps", "example.com", "https://example.com"},
        LinkCase{"BareDomainWithPath", "example.org/path/page", "https://example.org/path/page"},
        LinkCase{"EmailAddressOpensAMailLink", "someone@example.com", "mailto:someone@example.com"},
        LinkCase{"MailtoLink", "mailto:someone@example.com", "mailto:someone@example.com"},
        LinkCase{"SeventyMoreCharactersStillOpen", withSeventy.c_str(), "https://example.com"},
        LinkCase{"SeventyOneMoreCharactersDoNot", withSeventyOne.c_str(), nullptr},
        LinkCase{"FirstOfTwoLinks", "see https://a.example.com and https://b.example.com", "https://a.example.com"},
        LinkCase{"NoLink", "just words on a screen", nullptr},
        LinkCase{"FileLinkNeverOpens", "file:///etc/passwd", nullptr},
        LinkCase{"CustomSchemeNeverOpens", "ssh://example.com", nullptr},
        LinkCase{"FtpNeverOpens", "ftp://example.com/file", nullptr},
        LinkCase{"WwwAddressOpensOverHttps", "www.example.org", "https://www.example.org"},
        LinkCase{"BareDomainWithPortKeepsItsPort", "example.com:8080", "https://example.com:8080"},
        LinkCase{"BareDomainWithPortAndPath", "Admin at example.com:8080/admin?tab=1", "https://example.com:8080/admin?tab=1"},
        LinkCase{"LocalhostWithPortAndPath", "localhost:3000/path", "https://localhost:3000/path"},
        LinkCase{"AddressWithPort", "192.168.1.10:8080", "https://192.168.1.10:8080"},
        LinkCase{"PortAndAtSignInPathStayAWebAddress", "example.com:8080/@team", "https://example.com:8080/@team"},
        LinkCase{"HostWithPortCountsAsWritten", portWithSeventy.c_str(), "https://example.com:8080"},
        LinkCase{"HostWithPortAndSeventyOneMoreDoesNot", portWithSeventyOne.c_str(), nullptr},
        LinkCase{"JavascriptNeverOpens", "javascript:alert(1)", nullptr},
        LinkCase{"JavascriptWithHostAndPortNeverOpens", "javascript://example.com:80/%0Aalert(1)", nullptr},
        LinkCase{"FileWithHostAndPortNeverOpens", "file://example.com:8080/etc/passwd", nullptr},
        LinkCase{"UserAtLocalHostWithPortIsNoLink", "root@localhost:22", nullptr},
        LinkCase{"MailtoLinkWithPortLikeText", "mailto:someone@example.com?subject=a:1", "mailto:someone@example.com?subject=a:1"}),
    test::CaseName());

// Link opening is not set here, so this relies on the setting being off by default.
TEST_F(Delivery, NothingOpensWhileLinkOpeningIsOff) {
    TextRecognition::deliverRecognizedText(QStringLiteral("https://example.com"));
    EXPECT_TRUE(openedLinks().isEmpty());
    EXPECT_EQ(desktop_.pasteboard->string(), QStringLiteral("https://example.com"));
    EXPECT_EQ(hudLabels(), QStringList{"Copied to Clipboard"});
}

TEST_F(Delivery, CountsUserPerceivedCharactersNotCodeUnits) {
    Keys::isOpenLinksEnabled().set(true);
    // Seventy emoji flags beside the link: 140 code points, 70 characters.
    QString text = QStringLiteral("https://example.com ");
    // The space and 69 flags make 70 characters beside the link, just within the limit. Each flag
    // is two code points and four UTF-16 units, so counting units would give 277 and the link
    // would stay closed.
    for (int i = 0; i < 69; ++i) text += QStringLiteral("🇫🇷");
    TextRecognition::deliverRecognizedText(text);
    EXPECT_EQ(openedLinks(), QStringList{"https://example.com"});
}

}  // namespace
}  // namespace corvane::pipeline
