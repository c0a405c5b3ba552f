/*
 * Checks how support links are built from the settings and how the link field shows and opens
 * them. ContactRows covers the mail link, a help page and the feedback mail for default and
 * changed settings. SupportLink builds the field, clicks it with synthetic mouse events and reads
 * which URLs the workspace received. Settings are written before the links are asked for or the
 * field is built.
 */
#include "Corvane/shell/preferences/HypelinkedTextField.h"
#include "Corvane/shell/preferences/SupportContact.h"
#include "tests/support/CaseName.h"
#include "tests/support/pipeline/DesktopFixture.h"

#include <QApplication>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QUrlQuery>

#include <gtest/gtest.h>

#include <optional>
#include <string>

namespace corvane::shell {
namespace {

struct ContactCase {
    const char* name;
    // No value means the setting is not written, so the row tests the default.
    std::optional<std::string> address;
    std::optional<std::string> webSite;
    const char* mailLink;
    const char* helpPage;
};

class ContactRows : public test::DesktopTest, public ::testing::WithParamInterface<ContactCase> {};

TEST_P(ContactRows, TheLinksFollowTheSettings) {
    if (GetParam().address) settings_->set("SupportEmailAddress", *GetParam().address);
    if (GetParam().webSite) settings_->set("SupportWebSite", *GetParam().webSite);
    EXPECT_EQ(SupportContact::mailLink(), QUrl(QString::fromUtf8(GetParam().mailLink)));
    // The page path starts with a slash and the site may end in one: the result must have a single
    // slash between them and keep the site's folder, so a site in /a/ gives /a/help/page.
    EXPECT_EQ(SupportContact::webPage(QStringLiteral("/help/page")), QUrl(QString::fromUtf8(GetParam().helpPage)));
    const QUrl feedback = SupportContact::feedbackMail();
    // Without its query, where the subject sits, the feedback link must equal the plain mail link,
    // so it follows a changed address too.
    EXPECT_EQ(feedback.adjusted(QUrl::RemoveQuery), SupportContact::mailLink());
    EXPECT_EQ(QUrlQuery(feedback).queryItemValue(QStringLiteral("subject"), QUrl::FullyDecoded),
              QStringLiteral("Corvane Feedback"));
}

INSTANTIATE_TEST_SUITE_P(
    Rows, ContactRows,
    ::testing::Values(ContactCase{"Defaults", std::nullopt, std::nullopt, "mailto:support@corvane.app",
                                  "https://corvane.app/help/page"},
                      ContactCase{"OwnAddressAndSite", "help@example.org", "https://example.org", "mailto:help@example.org",
                                  "https://example.org/help/page"},
                      ContactCase{"SiteWithATrailingSlash", std::nullopt, "https://example.org/", "mailto:support@corvane.app",
                                  "https://example.org/help/page"},
                      ContactCase{"SiteInAFolder", std::nullopt, "https://example.org/corvane/",
                                  "mailto:support@corvane.app", "https://example.org/corvane/help/page"}),
    test::CaseName{});

class SupportLink : public test::DesktopTest {
protected:
    void press(QWidget& widget, const QPoint& at) {
        for (const auto type : {QEvent::MouseButtonPress, QEvent::MouseButtonRelease}) {
            QMouseEvent event(type, at, widget.mapToGlobal(at), Qt::LeftButton,
                              type == QEvent::MouseButtonPress ? Qt::LeftButton : Qt::NoButton, Qt::NoModifier);
            QApplication::sendEvent(&widget, &event);
        }
    }
};

TEST_F(SupportLink, ShowsTheAddressSelectableButNotEditable) {
    HypelinkedTextField field;
    EXPECT_EQ(field.href(), QUrl(QStringLiteral("mailto:support@corvane.app")));
    EXPECT_TRUE(field.text().contains(QStringLiteral(">support@corvane.app</a>")));
    const auto flags = field.textInteractionFlags();
    EXPECT_TRUE(flags.testFlag(Qt::TextSelectableByMouse));
    EXPECT_TRUE(flags.testFlag(Qt::LinksAccessibleByMouse));
    EXPECT_TRUE(flags.testFlag(Qt::LinksAccessibleByKeyboard));
    EXPECT_FALSE(flags.testFlag(Qt::TextEditable));
}

TEST_F(SupportLink, AnAddressWithMarkupIsShownAsText) {
    // The field's text is HTML, so the angle brackets and the ampersand must reach it as entities;
    // unescaped, the b in brackets would be read as a bold tag.
    settings_->set("SupportEmailAddress", std::string("a<b>&c@example.org"));
    HypelinkedTextField field;
    EXPECT_TRUE(field.text().contains(QStringLiteral(">a&lt;b&gt;&amp;c@example.org</a>")));
}

TEST_F(SupportLink, AClickOpensTheMailLinkThroughTheWorkspace) {
    HypelinkedTextField field;
    field.show();
    // Fits the field to its text, so that a point 4 pixels from the left at half height lies on
    // the link.
    field.adjustSize();
    press(field, QPoint(4, field.height() / 2));
    // Stops on an empty list, where constFirst has nothing to return.
    ASSERT_EQ(desktop_.workspace->opened.size(), 1);
    EXPECT_EQ(desktop_.workspace->opened.constFirst(), QUrl(QStringLiteral("mailto:support@corvane.app")));
}

TEST_F(SupportLink, OpensThroughTheWorkspaceItIsGiven) {
    auto own = std::make_shared<test::FakeWorkspace>();
    HypelinkedTextField field;
    // Set before the click; the fixture's own workspace must then receive nothing, so the link is
    // not opened twice.
    field.setWorkspace(own);
    field.show();
    field.adjustSize();
    press(field, QPoint(4, field.height() / 2));
    EXPECT_EQ(own->opened.size(), 1);
    EXPECT_TRUE(desktop_.workspace->opened.isEmpty());
}

}  // namespace
}  // namespace corvane::shell
