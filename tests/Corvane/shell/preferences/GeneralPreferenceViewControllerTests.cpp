/*
 * Tests the General pane through its named controls, over fakes for the tray, login item, updater,
 * alerts, workspace and key monitor. The pane is made by the first call that reaches it, so stored
 * settings and fakes must be prepared before any button(), label() or outlet() call. Tests then
 * click or send keys and compare the control, the setting and what the fakes recorded. The
 * permission tests also depend on time: while the pane is shown, a one-second poll on the manual
 * clock compares the feature with the permission, so waitSeconds() decides when changes appear.
 */
#include "Corvane/pipeline/delivery/Clipboard.h"
#include "Corvane/pipeline/settings/SettingsKeys.h"
#include "Corvane/shell/preferences/HypelinkedTextField.h"
#include "Corvane/shell/preferences/SupportContact.h"
#include "platform/desktop/Alert.h"
#include "platform/hotkeys/Shortcut.h"
#include "tests/Corvane/shell/preferences/GeneralPaneFixture.h"
#include "tests/support/CaseName.h"
#include "tests/support/TextRoom.h"
#include "tests/support/ThemeFixtures.h"

#include <QApplication>
#include <QKeyEvent>
#include <QUrlQuery>

#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <map>
#include <ostream>

namespace corvane::shell {
namespace {

using pipeline::SettingsKeys;
using platform::desktop::DefaultsValue;

// Compared as text with what the workspace fake recorded; no settings window is opened.
const QString kAccessibilityPane =
    QStringLiteral("x-apple.systempreferences:com.apple.preference.security?Privacy_Accessibility");

// --- What the pane shows when it loads ---

struct LoadCase {
    const char* name;
    // Put in the settings before the pane exists; an empty map leaves the defaults in force.
    std::map<std::string, DefaultsValue> stored;
    bool startsAtLogin;
    bool checksAutomatically;
    // Shown:
    bool clearOnPaste;
    bool detectsLanguage;
    // Where the slider ends up, which differs from the stored rate when that lies outside the
    // slider's range.
    int rate;
    const char* rateLabel;
};

class LoadRows : public test::GeneralPaneTest, public ::testing::WithParamInterface<LoadCase> {};

TEST_P(LoadRows, ShowsTheStoredValuesAndWritesNothingBack) {
    const auto& row = GetParam();
    // The settings and both fakes are filled first, because the first button() call below builds
    // the pane and loads it from them.
    for (const auto& [key, value] : row.stored) settings_->set(key, value);
    loginItem_.enabled = row.startsAtLogin;
    updater_.automatically = row.checksAutomatically;

    EXPECT_EQ(button("clearClipboardHistoryCheckbox").isChecked(), row.clearOnPaste);
    EXPECT_EQ(button("automaticallyDetectLanguageCheckbox").isChecked(), row.detectsLanguage);
    EXPECT_EQ(speedSlider().value(), row.rate);
    EXPECT_EQ(label("ttsSpeedRateLabel").text(), QString::fromLatin1(row.rateLabel));
    EXPECT_EQ(button("launchAtLogin").isChecked(), row.startsAtLogin);
    EXPECT_EQ(button("automaticklyCheckForUpdatesCheckbox").isChecked(), row.checksAutomatically);
    // The pane is not shown in this test, so isVisible() would be false for each row; isHidden()
    // tells whether a row was hidden on purpose.
    EXPECT_FALSE(outlet<QWidget>("automaticallyDetectLanguageRow").isHidden());
    EXPECT_FALSE(outlet<QWidget>("automaticlyCheckUpdatesRow").isHidden());
    EXPECT_FALSE(outlet<QWidget>("checkLatestUpdatesButton").isHidden());
    // Compares the stored objects themselves: the string "300" must stay a string, and 1000 must
    // not turn into the slider's 390.
    for (const auto& [key, value] : row.stored) EXPECT_EQ(settings_->object(key), value) << key;
    // Ticking the login box while loading must not count as the user asking for a change.
    EXPECT_EQ(loginItem_.changes, 0);
}

// After the stored map come the two fakes' states, then what is shown. "Defaults" therefore reads:
// not started at login, automatic checks on, clearing off, detection on, 180 words per minute. The
// last two rows fix the ends of the slider: 1000 is held at 390 and 10 at 80, and the label
// follows the slider.
INSTANTIATE_TEST_SUITE_P(
    Rows, LoadRows,
    ::testing::Values(
        LoadCase{"Defaults", {}, false, true, false, true, 180, "180 WPM"},
        LoadCase{"EverythingOn",
                 {{"IsAdditativeClipboardClearHistoryEnabled", true},
                  {"isAutomaticallyDetectLanguageEnabled", true},
                  {"ttsSpeedRate", std::int64_t{250}}},
                 true, true, true, true, 250, "250 WPM"},
        LoadCase{"EverythingOff",
                 {{"IsAdditativeClipboardClearHistoryEnabled", false},
                  {"isAutomaticallyDetectLanguageEnabled", false},
                  {"ttsSpeedRate", std::int64_t{100}}},
                 false, false, false, false, 100, "100 WPM"},
        LoadCase{"RateAsASettingsFileGivesItBack", {{"ttsSpeedRate", std::string("300")}}, false, true, false, true, 300,
                 "300 WPM"},
        // The label shows where the slider stands, not the stored value it could not reach.
        LoadCase{"RateFasterThanTheSlider", {{"ttsSpeedRate", std::int64_t{1000}}}, false, true, false, true, 390,
                 "390 WPM"},
        LoadCase{"RateSlowerThanTheSlider", {{"ttsSpeedRate", std::int64_t{10}}}, false, true, false, true, 80,
                 "80 WPM"}),
    test::CaseName{});

class GeneralPane : public test::GeneralPaneTest {};

TEST_F(GeneralPane, IsTheGeneralPaneWithAnIcon) {
    EXPECT_EQ(pane().preferencePaneIdentifier(), QStringLiteral("General"));
    EXPECT_EQ(pane().preferencePaneTitle(), QStringLiteral("General"));
    EXPECT_FALSE(pane().toolbarItemIcon().isNull());
}

TEST_F(GeneralPane, ShowsTheVersionAndTheSupportAddressAsAMailLink) {
    EXPECT_EQ(label("versionTextField").text(), QStringLiteral("Corvane 1.0"));
    auto& link = outlet<HypelinkedTextField>("sendFeebackHyperlink");
    EXPECT_EQ(link.href(), QUrl(QStringLiteral("mailto:support@corvane.app")));
    EXPECT_TRUE(link.text().contains(QStringLiteral("href=\"mailto:support@corvane.app\"")));
}

struct LinkTheme {
    const char* name;
    // A function rather than a palette, so the palette is built inside the running test and not
    // while the test table is set up.
    QPalette (*theme)();

    // Makes GoogleTest print the theme's name on failure instead of the raw bytes of the struct.
    friend void PrintTo(const LinkTheme& row, std::ostream* os) { *os << row.name; }
};

class SupportLinkColour : public test::GeneralPaneTest, public ::testing::WithParamInterface<LinkTheme> {
protected:
    // The link's drawn ink against the pane's background, the pane shown.
    double linkContrast() {
        // Shows the pane and reads the background at the time of the call, so the link is measured
        // against the theme in force then, not one from before a change.
        pane().show();
        const QColor background = pane().palette().color(QPalette::Window);
        return test::strongestInk(pane(), outlet<HypelinkedTextField>("sendFeebackHyperlink"), background);
    }
};

// Some dark themes keep a dark blue for links, made for white text fields and all but gone
// on the window's dark grey.
TEST_P(SupportLinkColour, StandsOutFromThePaneAsBodyTextMust) {
    // Applied before linkContrast() first makes the pane, so this covers a pane built under the
    // theme. The object must stay alive until the measurement is done.
    const test::AppliedTheme theme(GetParam().theme());
    EXPECT_GE(linkContrast(), platform::desktop::kTextContrast);
}

TEST_P(SupportLinkColour, FollowsAThemeChangedWhileThePaneIsOpen) {
    // Here the pane is made and shown under the earlier theme, so the link has to recolour itself
    // when the palette changes.
    pane().show();
    const test::AppliedTheme theme(GetParam().theme());
    EXPECT_GE(linkContrast(), platform::desktop::kTextContrast);
}

INSTANTIATE_TEST_SUITE_P(Themes, SupportLinkColour,
                         ::testing::Values(LinkTheme{"Light", test::lightTheme}, LinkTheme{"Dark", test::darkTheme}),
                         test::CaseName{});

// --- Each control writes its setting ---

TEST_F(GeneralPane, MovingTheSpeedSliderStoresTheRateAndRelabels) {
    speedSlider().setValue(300);
    EXPECT_EQ(SettingsKeys::ttsSpeedRate().value(), 300);
    EXPECT_EQ(label("ttsSpeedRateLabel").text(), QStringLiteral("300 WPM"));

    // Takes the slider to its end as a user action would, which also pins the highest rate that
    // can be stored, 390.
    speedSlider().triggerAction(QAbstractSlider::SliderToMaximum);
    EXPECT_EQ(SettingsKeys::ttsSpeedRate().value(), 390);
    EXPECT_EQ(label("ttsSpeedRateLabel").text(), QStringLiteral("390 WPM"));
}

// If the default lay outside the range, the slider would be held at its nearest end on loading and
// the pane would show a rate that is not in use.
TEST_F(GeneralPane, TheSpeedRangeHoldsTheDefaultRate) {
    EXPECT_LE(speedSlider().minimum(), SettingsKeys::ttsSpeedRate().defaultValue());
    EXPECT_GE(speedSlider().maximum(), SettingsKeys::ttsSpeedRate().defaultValue());
}

TEST_F(GeneralPane, TheDetectionBoxWritesItsSetting) {
    auto& box = button("automaticallyDetectLanguageCheckbox");
    // Detection is on by default, so the first click turns it off.
    box.click();
    EXPECT_FALSE(SettingsKeys::isAutomaticallyDetectLanguageEnabled().value());
    box.click();
    EXPECT_TRUE(SettingsKeys::isAutomaticallyDetectLanguageEnabled().value());
}

TEST_F(GeneralPane, TheLoginBoxTurnsStartingAtLoginOnAndOff) {
    auto& box = button("launchAtLogin");
    box.click();
    EXPECT_TRUE(loginItem_.enabled);
    EXPECT_TRUE(box.isChecked());
    box.click();
    EXPECT_FALSE(loginItem_.enabled);
    EXPECT_FALSE(box.isChecked());
}

TEST_F(GeneralPane, TheLoginBoxShowsWhatTheDesktopWillDoWhenItRefusedTheChange) {
    // The click ticks the box by itself before the fake refuses. The pane has to read the login
    // item again and untick the box, or it would promise a start that will not happen. The attempt
    // still counts as one change.
    loginItem_.refuses = true;
    auto& box = button("launchAtLogin");
    box.click();
    EXPECT_EQ(loginItem_.changes, 1);
    EXPECT_FALSE(loginItem_.enabled);
    EXPECT_FALSE(box.isChecked());
}

TEST_F(GeneralPane, TheUpdatesBoxFlipsTheAutomaticChecksAndTheButtonChecksNow) {
    auto& box = button("automaticklyCheckForUpdatesCheckbox");
    box.click();
    EXPECT_FALSE(updater_.automatically);
    EXPECT_FALSE(box.isChecked());
    box.click();
    EXPECT_TRUE(updater_.automatically);
    EXPECT_TRUE(box.isChecked());
    // Switching automatic checks on or off must not start a check; only the separate button does,
    // once per press.
    EXPECT_EQ(updater_.checks, 0);

    button("checkForUpdates").click();
    button("checkForUpdates").click();
    EXPECT_EQ(updater_.checks, 2);
}

// Automatic checks without a feed would silently never happen.
TEST_F(GeneralPane, WithoutAFeedTheUpdatesBoxIsGreyedAndOffAndSaysWhy) {
    const QString reason = QStringLiteral("This copy of Corvane does not look for new versions.");
    // Set before the first button() call, since the box's state and tooltip are looked at straight
    // after the pane is made.
    updater_.unavailable = reason;
    auto& box = button("automaticklyCheckForUpdatesCheckbox");
    EXPECT_FALSE(box.isEnabled());
    EXPECT_FALSE(box.isChecked());
    EXPECT_EQ(box.toolTip(), reason);
    // Qt ignores a click on a disabled button, so neither the box nor the updater's stored choice
    // may move.
    box.click();
    EXPECT_FALSE(box.isChecked());
    EXPECT_TRUE(updater_.automatically) << "the stored choice is kept for a build with a feed";
    // A check asked for by hand still says why nothing can be found.
    EXPECT_TRUE(button("checkForUpdates").isEnabled());
}

TEST_F(GeneralPane, WithAFeedTheUpdatesBoxIsOfferedWithoutANote) {
    auto& box = button("automaticklyCheckForUpdatesCheckbox");
    EXPECT_TRUE(box.isEnabled());
    EXPECT_TRUE(box.toolTip().isEmpty());
}

TEST_F(GeneralPane, FeedbackComposesAMailToTheSupportAddress) {
    button("sendFeedbackButton").click();
    // A fatal check, because constFirst() on an empty list is undefined.
    ASSERT_EQ(desktop_.workspace->opened.size(), 1);
    const QUrl mail = desktop_.workspace->opened.constFirst();
    EXPECT_EQ(mail.scheme(), QStringLiteral("mailto"));
    EXPECT_EQ(mail.path(), QStringLiteral("support@corvane.app"));
    // Full decoding turns the percent-encoded space of the subject back into a plain one before
    // comparing.
    EXPECT_EQ(QUrlQuery(mail).queryItemValue(QStringLiteral("subject"), QUrl::FullyDecoded),
              QStringLiteral("Corvane Feedback"));
}

TEST_F(GeneralPane, FeedbackGoesToTheAddressTheSettingsName) {
    settings_->set("SupportEmailAddress", std::string("help@example.org"));
    button("sendFeedbackButton").click();
    ASSERT_EQ(desktop_.workspace->opened.size(), 1);
    EXPECT_EQ(desktop_.workspace->opened.constFirst().path(), QStringLiteral("help@example.org"));
    // The link and the button must name the same address; a setting honoured by just one of them
    // would fail here.
    EXPECT_EQ(outlet<HypelinkedTextField>("sendFeebackHyperlink").href(),
              QUrl(QStringLiteral("mailto:help@example.org")));
}

// --- The tray icon ---

class TrayIconBox : public test::GeneralPaneTest {
protected:
    // The pane is handed the raw pointer from statusItem_ when it is made, so the item has to
    // exist before the first pane() call. It starts visible, so the box starts ticked.
    TrayIconBox() {
        statusItem_ = std::make_unique<StatusItem>(QIcon(QStringLiteral(":/Icon")));
        statusItem_->setVisible(true);
    }
};

TEST_F(TrayIconBox, HidesAndShowsTheIcon) {
    auto& box = button("showMenubarCheckBox");
    EXPECT_TRUE(box.isChecked());
    box.click();
    EXPECT_FALSE(statusItem_->isVisible());
    EXPECT_FALSE(box.isChecked());
    box.click();
    EXPECT_TRUE(statusItem_->isVisible());
    EXPECT_TRUE(box.isChecked());
}

TEST_F(TrayIconBox, CatchesUpWithAnIconRemovedWhileThePaneWasAway) {
    pane().show();
    pane().hide();
    statusItem_->setVisible(false);
    // While the pane is hidden the box keeps its old state; it is the next show that reads the
    // icon again.
    EXPECT_TRUE(button("showMenubarCheckBox").isChecked());
    pane().show();
    EXPECT_FALSE(button("showMenubarCheckBox").isChecked());
}

// Opening Corvane again brings a hidden icon back while the pane is open: the box shows it at
// once, so its next click hides the icon, as the box says it will.
TEST_F(TrayIconBox, FollowsTheIconBroughtBackWhileThePaneIsOpen) {
    pane().show();
    auto& box = button("showMenubarCheckBox");
    // The box is unticked by this click, so the tick seen after setVisible(true) can only come
    // from following the icon.
    box.click();
    ASSERT_FALSE(statusItem_->isVisible());
    statusItem_->setVisible(true);
    EXPECT_TRUE(box.isChecked());
    box.click();
    EXPECT_FALSE(statusItem_->isVisible());
    EXPECT_FALSE(box.isChecked());
}

class ControlColumn : public test::GeneralPaneTest, public ::testing::WithParamInterface<double> {
protected:
    // Gives the pane 200 pixels more than it asks for, then measures the left side of the controls
    // in the pane's own coordinates, as widgets nested in different rows have different parents.
    // The language list sets the edge the others must match.
    void expectOneEdge() {
        pane().resize(pane().sizeHint().width() + 200, pane().sizeHint().height());
        pane().show();
        // Lets the pending layout work run; positions read before it could be stale.
        QApplication::processEvents();
        const auto left = [&](const char* name) { return outlet<QWidget>(name).mapTo(&pane(), QPoint(0, 0)).x(); };
        const int edge = left("languageList");
        for (const char* name :
             {"recognitionLanguageExplanation", "automaticallyDetectLanguageCheckbox", "ttsSpeedRate", "launchAtLogin",
              "showMenubarCheckBox", "clearClipboardHistoryCheckbox", "clearClipboardHistoryDescription",
              "automaticklyCheckForUpdatesCheckbox", "checkForUpdates"}) {
            EXPECT_EQ(left(name), edge) << name;
        }
        // The shared edge must not be bought by squeezing the caption below the width its text
        // needs.
        EXPECT_GE(label("recognitionLanguageCaption").width(), label("recognitionLanguageCaption").sizeHint().width());
    }
};

// Each row's control, and the notes under them, start at one edge, at a larger desktop font
// and in a window wider than the pane needs too: the captions' column is as wide as its
// widest caption in every row.
TEST_P(ControlColumn, EveryRowStartsItsControlAtOneEdge) {
    const test::ScaledDesktopFont font(GetParam());
    expectOneEdge();
}

// The desktop's font can change while the pane is open (qt6ct applies it at once).
TEST_P(ControlColumn, EveryRowStartsItsControlAtOneEdgeAfterTheFontGrewWhileOpen) {
    pane().show();
    QApplication::processEvents();
    // The added quarter makes sure that a scale of 1.0 still changes the font, to 1.25, after the
    // pane was laid out with the old one.
    const test::ScaledDesktopFont font(GetParam() + 0.25);
    expectOneEdge();
}

INSTANTIATE_TEST_SUITE_P(FontScales, ControlColumn, ::testing::ValuesIn(test::kFontScales), test::FontScaleName{});

// This fixture leaves statusItem_ null, so the pane gets no tray item, and both the toggle and the
// show must cope with that.
TEST_F(GeneralPane, WithoutATrayTheIconBoxIsOffAndDoesNothing) {
    auto& box = button("showMenubarCheckBox");
    EXPECT_FALSE(box.isChecked());
    EXPECT_FALSE(box.isEnabled());
    pane().toggleMenubarVisability();  // no tray to act on
    pane().show();
    EXPECT_FALSE(box.isChecked());
}

// --- The recognition language ---

struct NameCase {
    const char* name;
    const char* identifier;
    const char* shown;
};

class LanguageNames : public ::testing::TestWithParam<NameCase> {};

TEST_P(LanguageNames, NameTheLanguageAndTheScriptOnlyForChineseAndCantonese) {
    EXPECT_EQ(recognitionLanguageName(GetParam().identifier), QString::fromUtf8(GetParam().shown));
}

// The script is named for zh and yue alone: "yue-Hans" gives "Cantonese (Simplified Han)", while
// "sr-Latn" gives plain "Serbian". Regions are dropped, as with "pt-PT". A code without a known
// name comes back whole, so its entry in the list is not blank.
INSTANTIATE_TEST_SUITE_P(
    Rows, LanguageNames,
    ::testing::Values(NameCase{"RegionIsNotNamed", "en-US", "English"}, NameCase{"PortugalAsBrazil", "pt-PT", "Portuguese"},
                      NameCase{"LanguageAlone", "de", "German"}, NameCase{"ThreeLetterCode", "yue-Hans",
                                                                               "Cantonese (Simplified Han)"},
                      NameCase{"SimplifiedChinese", "zh-Hans", "Chinese (Simplified Han)"},
                      NameCase{"TraditionalChinese", "zh-Hant", "Chinese (Traditional Han)"},
                      NameCase{"ScriptOfAnotherLanguageIsNotNamed", "sr-Latn", "Serbian"},
                      NameCase{"UnknownLanguageShowsTheIdentifier", "qqq-XX", "qqq-XX"},
                      NameCase{"EmptyIdentifier", "", ""}),
    test::CaseName{});

// Moves the list's choice one item down or up, as the arrow keys do.
void pressKey(QWidget& widget, int key) {
    // Sent straight to the widget, so the list needs neither focus nor to be shown, yet the choice
    // changes by the path a user's key takes.
    QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier);
    QApplication::sendEvent(&widget, &press);
}

TEST_F(GeneralPane, TheLanguageListHoldsTheSupportedIdentifiersInOrderWithTheirNames) {
    auto& list = languageList();
    ASSERT_EQ(list.count(), static_cast<int>(languages_.size()));
    for (int index = 0; index < list.count(); ++index) {
        const auto& identifier = languages_[static_cast<std::size_t>(index)];
        // The item's data holds the identifier that gets stored, and its text is just the display
        // name. Different identifiers can share a name, so the text could not serve as the key.
        EXPECT_EQ(list.itemData(index).toString().toStdString(), identifier);
        EXPECT_EQ(list.itemText(index), recognitionLanguageName(identifier));
    }
}

TEST_F(GeneralPane, TheStoredLanguageIsChosenAndAnotherChoiceIsStored) {
    // Stored before languageList() makes the pane, which picks its starting choice from this
    // setting.
    SettingsKeys::recognitionLanguage().set("zh-Hans");
    auto& list = languageList();
    EXPECT_EQ(list.currentData().toString(), QStringLiteral("zh-Hans"));

    // The list starts at index 3, zh-Hans. Down goes to 4, zh-Hant; the two Ups go back through 3
    // to 2, de-DE, and the setting follows.
    pressKey(list, Qt::Key_Down);
    EXPECT_EQ(SettingsKeys::recognitionLanguage().value(), "zh-Hant");
    pressKey(list, Qt::Key_Up);
    pressKey(list, Qt::Key_Up);
    EXPECT_EQ(SettingsKeys::recognitionLanguage().value(), "de-DE");
}

TEST_F(GeneralPane, ALanguageTheRecognizerDoesNotReadIsNotChosenAndStaysStored) {
    SettingsKeys::recognitionLanguage().set("it-IT");
    auto& list = languageList();
    // An index of -1 means nothing is chosen. Falling back to the first entry instead would risk
    // overwriting the user's it-IT.
    EXPECT_EQ(list.currentIndex(), -1);
    pane().show();
    waitSeconds(3);
    EXPECT_EQ(SettingsKeys::recognitionLanguage().value(), "it-IT");

    // From no choice, Down lands on index 0, en-US. This is a real choice by the user, so now the
    // setting changes.
    pressKey(list, Qt::Key_Down);
    EXPECT_EQ(SettingsKeys::recognitionLanguage().value(), "en-US");
}

TEST_F(GeneralPane, NoSupportedLanguagesLeaveAnEmptyListAndTheSetting) {
    // Emptied before the pane is made, as the pane gets its languages through a callback that
    // reads this list.
    languages_.clear();
    SettingsKeys::recognitionLanguage().set("en-US");
    EXPECT_EQ(languageList().count(), 0);
    // Calls the change handler with nothing chosen; it must leave the setting alone and not store
    // an empty identifier.
    pane().recognitionLanguageDidChange();
    EXPECT_EQ(SettingsKeys::recognitionLanguage().value(), "en-US");
}

// --- Clearing the additive clipboard on paste, and the permission it needs ---

class PastePermission : public test::GeneralPaneTest {
protected:
    // The first call also makes the pane, though without showing it, so neither the check on
    // showing nor the poll has run yet.
    QAbstractButton& box() { return button("clearClipboardHistoryCheckbox"); }
    bool feature() const { return SettingsKeys::isAdditativeClipboardClearHistoryEnabled().value(); }
    void setFeature(bool on) const { SettingsKeys::isAdditativeClipboardClearHistoryEnabled().set(on); }
};

TEST_F(PastePermission, WhenTrustedTheBoxFlipsTheSettingAndInstallsNoMonitor) {
    pane().show();
    box().click();
    EXPECT_TRUE(feature());
    EXPECT_TRUE(box().isChecked());
    box().click();
    EXPECT_FALSE(feature());
    EXPECT_FALSE(box().isChecked());
    // Three polls go by with the permission in place. None may install a monitor, since no request
    // from the alert is waiting for an answer.
    waitSeconds(3);
    EXPECT_TRUE(monitor_->handlers.empty());
    EXPECT_TRUE(desktop_.alerts->shown.empty());
}

TEST_F(PastePermission, ShowingThePaneUntrustedTurnsTheFeatureOffAndThePollKeepsItOff) {
    monitor_->trusted = false;
    setFeature(true);
    EXPECT_TRUE(box().isChecked()) << "loading only shows the setting";
    // Showing the pane is the first moment the missing permission counts: it turns the setting off
    // and unticks the box without waiting for a poll.
    pane().show();
    EXPECT_FALSE(feature());
    EXPECT_FALSE(box().isChecked());

    // Turns the setting and the box back on behind the pane's back, so the next poll has something
    // to undo.
    setFeature(true);
    box().setChecked(true);
    waitSeconds(1);
    EXPECT_FALSE(feature());
    EXPECT_FALSE(box().isChecked());
}

TEST_F(PastePermission, ThePollRunsOnlyWhileThePaneIsShown) {
    monitor_->trusted = false;
    pane().show();
    // Hiding must stop the poll: five seconds pass untrusted, and the feature switched on
    // meanwhile stays on.
    pane().hide();
    setFeature(true);
    waitSeconds(5);
    EXPECT_TRUE(feature());
}

TEST_F(PastePermission, TheUntrustedBoxAsksWithTheAccessibilityAlert) {
    monitor_->trusted = false;
    // The answer is queued before the click, because the alert is put up and answered while the
    // click is handled.
    desktop_.alerts->responses = {platform::desktop::alertClosedReturn};
    pane().show();
    box().click();
    ASSERT_EQ(desktop_.alerts->shown.size(), 1u);
    const auto& alert = desktop_.alerts->shown.front();
    EXPECT_EQ(alert.messageText, QStringLiteral("Corvane requires Accessibility permission"));
    EXPECT_EQ(alert.informativeText,
              QStringLiteral("To detect ⌘V presses, Corvane needs Accessibility permission.\n\n"
                             "Please open the Security & Privacy panel in System Preferences and enable Corvane in "
                             "the Accessibility section."));
    // The order matters: the answers are told apart by position, first, second and third button,
    // so moving a button would change what it does.
    EXPECT_EQ(alert.buttons, (QStringList{QStringLiteral("Turn On Accessibility"), QStringLiteral("Don't Allow"),
                                          QStringLiteral("Learn More...")}));
    EXPECT_TRUE(box().isChecked()) << "the click's state stays until the next poll";
    waitSeconds(1);
    EXPECT_FALSE(box().isChecked());
}

struct AlertCase {
    const char* name;
    platform::desktop::AlertResponse response;
    // The feature is on before each answer, so false here means that the answer itself wrote the
    // setting.
    bool featureAfter;
    QStringList settingsPanes;
    QList<QUrl> pagesOpened;
};

class AlertAnswers : public test::GeneralPaneTest, public ::testing::WithParamInterface<AlertCase> {};

// The feature is on in the settings while the pane is closed (set by an older version, say):
// only "Don't Allow" writes it.
TEST_P(AlertAnswers, EachAnswerDoesItsOwnThing) {
    monitor_->trusted = false;
    SettingsKeys::isAdditativeClipboardClearHistoryEnabled().set(true);
    desktop_.alerts->responses = {GetParam().response};
    // Called directly on a pane that is not shown. Showing it untrusted would turn the feature off
    // first, and the test could no longer tell which answer wrote the setting.
    pane().clearClipboardHistory();
    EXPECT_EQ(SettingsKeys::isAdditativeClipboardClearHistoryEnabled().value(), GetParam().featureAfter);
    EXPECT_EQ(desktop_.workspace->settingsPanes, GetParam().settingsPanes);
    EXPECT_EQ(desktop_.workspace->opened, GetParam().pagesOpened);
    // An answer alone installs nothing; the monitor has to wait until a poll finds the permission.
    EXPECT_TRUE(monitor_->handlers.empty());
}

INSTANTIATE_TEST_SUITE_P(
    Rows, AlertAnswers,
    ::testing::Values(
        AlertCase{"TurnOnOpensTheDesktopsSettings", platform::desktop::alertFirstButtonReturn, true,
                  QStringList{kAccessibilityPane}, {}},
        AlertCase{"DontAllowStoresOff", platform::desktop::alertSecondButtonReturn, false, {}, {}},
        AlertCase{"LearnMoreOpensTheHelpPage", platform::desktop::alertThirdButtonReturn, true, {},
                  QList<QUrl>{QUrl(QStringLiteral("https://corvane.app/help/clear-clipboard-history-automatically"))}},
        AlertCase{"ClosedChangesNothing", platform::desktop::alertClosedReturn, true, {}, {}}),
    test::CaseName{});

// Follows one request from start to finish. Showing the pane untrusted leaves the feature off, and
// the click is answered with "Turn On Accessibility". Two polls without permission change nothing
// in the setting. Once trust is granted, the next poll turns the feature on, ticks the box and
// installs the monitor.
TEST_F(PastePermission, TurningOnThenGrantingTurnsTheFeatureOnWithinAPollAndInstallsOneMonitor) {
    monitor_->trusted = false;
    desktop_.alerts->responses = {platform::desktop::alertFirstButtonReturn};
    pane().show();
    box().click();
    waitSeconds(2);
    EXPECT_FALSE(feature()) << "nothing before the permission comes";
    EXPECT_FALSE(box().isChecked());

    monitor_->trusted = true;
    waitSeconds(1);
    EXPECT_TRUE(feature());
    EXPECT_TRUE(box().isChecked());
    EXPECT_EQ(monitor_->handlers.size(), 1u);

    // Five more polls with the permission in place must not add handlers, or one paste would be
    // handled several times.
    waitSeconds(5);
    EXPECT_EQ(monitor_->handlers.size(), 1u) << "the request is answered once";
}

TEST_F(PastePermission, TheUserCanTurnTheFeatureOffAgainOnceTheGrantedRequestTurnedItOn) {
    monitor_->trusted = false;
    desktop_.alerts->responses = {platform::desktop::alertFirstButtonReturn};
    pane().show();
    box().click();
    monitor_->trusted = true;
    waitSeconds(1);
    ASSERT_TRUE(feature());

    // The request was used up when the feature came on, so this click is a plain switch-off. If
    // the request were still pending, one of the three polls below would turn the feature back on.
    box().click();
    waitSeconds(3);
    EXPECT_FALSE(feature());
    EXPECT_FALSE(box().isChecked());
    EXPECT_EQ(monitor_->handlers.size(), 1u);
}

TEST_F(PastePermission, TheMonitorThePollInstallsClearsTheAdditiveClipboardOnPaste) {
    monitor_->trusted = false;
    desktop_.alerts->responses = {platform::desktop::alertFirstButtonReturn};
    pane().show();
    box().click();
    monitor_->trusted = true;
    waitSeconds(1);

    // With this setting on, the copied text is kept under clipboardKey. The fatal check after the
    // copy proves that there was something to clear, so the empty value at the end is the work of
    // the key press.
    SettingsKeys::keepHistoryKey().set(true);
    pipeline::Clipboard::copyToClipboard(QStringLiteral("first"));
    ASSERT_EQ(SettingsKeys::clipboardKey().value(), "first");
    // The press is Control and V, although the alert's text speaks of ⌘V.
    monitor_->keyDown({"v", platform::hotkeys::Shortcut::control});
    EXPECT_EQ(SettingsKeys::clipboardKey().value(), "");
}

TEST_F(PastePermission, APermissionGrantedWhileThePaneWasClosedIsTakenUpWhenItShowsAgain) {
    monitor_->trusted = false;
    desktop_.alerts->responses = {platform::desktop::alertFirstButtonReturn};
    pane().show();
    box().click();
    pane().hide();
    monitor_->trusted = true;
    // The permission arrives while no poll is running, so nothing happens for these five seconds;
    // the request has to survive the hiding.
    waitSeconds(5);
    EXPECT_FALSE(feature());
    EXPECT_TRUE(monitor_->handlers.empty());

    pane().show();
    waitSeconds(1);
    EXPECT_TRUE(feature());
    EXPECT_TRUE(box().isChecked());
    EXPECT_EQ(monitor_->handlers.size(), 1u);
}

TEST_F(PastePermission, AnEarlierTurnOnStillStandsAfterDontAllow) {
    monitor_->trusted = false;
    // The answers are used in order: the first click gets "Turn On Accessibility", the second
    // "Don't Allow". The clock stands still between the clicks, so no poll comes in between.
    desktop_.alerts->responses = {platform::desktop::alertFirstButtonReturn, platform::desktop::alertSecondButtonReturn};
    pane().show();
    box().click();
    box().click();
    EXPECT_FALSE(feature());
    monitor_->trusted = true;
    waitSeconds(1);
    // The first answer's request still stands: the permission it asked for arrived.
    EXPECT_TRUE(feature());
    EXPECT_EQ(monitor_->handlers.size(), 1u);
}

}  // namespace
}  // namespace corvane::shell
