/*
 * Drives a real WelcomeScreen through first and later launches and checks which of its two parts,
 * the welcome window and the popover by the tray icon, is on screen, with what text and where.
 * Most tests follow one path: the first-launch flag is reset, the window appears, something closes
 * it, and the popover takes its place. The fixture supplies the icon's position through a
 * callback, so a test picks the popover's situation before the window closes. Derived fixtures add
 * a font scale, a theme, a key press or a capture shortcut to the same path.
 */
#include "Corvane/pipeline/settings/SettingsKeys.h"
#include "Corvane/pipeline/settings/ShortcutNames.h"
#include "Corvane/shell/controls/CustomButton.h"
#include "Corvane/shell/controls/WelcomeButton.h"
#include "Corvane/shell/tray/MenubarNotificationController.h"
#include "Corvane/shell/tray/MenubarPopover.h"
#include "Corvane/shell/tray/StatusItem.h"
#include "Corvane/shell/welcome/WelcomeScreen.h"
#include "Corvane/shell/welcome/WelcomeWindowController.h"
#include "platform/hotkeys/HotkeyCenter.h"
#include "platform/hotkeys/ShortcutText.h"
#include "tests/support/CaseName.h"
#include "tests/support/EventLoopWait.h"
#include "tests/support/FakeKeyGrabber.h"
#include "tests/support/InMemoryShortcutStore.h"
#include "tests/support/TextRoom.h"
#include "tests/support/ThemeFixtures.h"
#include "tests/support/pipeline/DesktopFixture.h"

#include <QApplication>
#include <QImage>
#include <QKeyEvent>
#include <QLabel>
#include <QMenu>
#include <QScreen>

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <optional>
#include <ostream>

namespace corvane::shell {
namespace {

using pipeline::SettingsKeys;
using platform::desktop::contrastRatio;
using platform::desktop::kTextContrast;
using platform::hotkeys::Shortcut;

// QRect counts its last pixel as inside, so bottom() is 0 + 24 - 1 = 23 and the centre's x is (380
// + 403) / 2 = 391; the position checks below build on these two values.
const QRect kTrayIcon(380, 0, 24, 24);

// The welcome screen of one run of the program, its settings in memory and the tray icon at
// kTrayIcon unless a test says otherwise.
class WelcomeScreenTest : public test::DesktopTest {
protected:
    // The callback reads the field each time it is called, so a test can still change
    // statusItemGeometry_ after the screen has been built.
    WelcomeScreenTest() {
        screen_.setStatusItemGeometry([this] { return statusItemGeometry_; });
    }

    // Asks for the current controller on each call, because runWelcomeScreen puts a new one in its
    // place; a window pointer kept across that call may refer to the replaced window.
    QWidget* welcomeWindow() { return screen_.welcomeWindowController().welcomeWindow(); }
    QString windowText(const char* label) {
        return welcomeWindow()->findChild<QLabel*>(QString::fromLatin1(label))->text();
    }
    QString popoverText() { return screen_.menubarPopover()->findChild<QLabel*>(QStringLiteral("hintLabel"))->text(); }
    WelcomeButton* gotIt() { return welcomeWindow()->findChild<WelcomeButton*>(); }
    // The popover does not exist until a first launch has made it, so the null check has to come
    // before isShown.
    bool popoverShown() const { return screen_.menubarPopover() != nullptr && screen_.menubarPopover()->isShown(); }

    // Clears the stored flag instead of writing true, so the tests also cover a setting that was
    // never saved, as on a new installation.
    void launchForTheFirstTime() {
        SettingsKeys::isFirstTimeLaunch().reset();
        screen_.showWelcomeIfFirstLaunch();
    }

    // Three situations are told apart: a filled rectangle is a known place, an empty QRect is an
    // icon whose place is unknown, and no value at all means there is no status item. Only the
    // last one suppresses the popover.
    std::optional<QRect> statusItemGeometry_ = kTrayIcon;
    WelcomeScreen screen_;
};

TEST_F(WelcomeScreenTest, TheFirstLaunchShowsTheWindowInFrontAndIsOverAtOnce) {
    launchForTheFirstTime();
    ASSERT_TRUE(welcomeWindow()->isVisible());
    // The flag drops when the window is shown, not when it is answered, so quitting with the
    // window open still counts as having launched.
    EXPECT_FALSE(SettingsKeys::isFirstTimeLaunch().value()) << "even with the window still open";
    ASSERT_NE(gotIt(), nullptr);
    EXPECT_EQ(gotIt()->text(), "Got it");
    const QRect available = QGuiApplication::primaryScreen()->availableGeometry();
    // Two pixels of slack absorb the rounding when a window of odd size is centred in an area of
    // even size, or the reverse.
    EXPECT_NEAR(welcomeWindow()->geometry().center().x(), available.center().x(), 2);
    EXPECT_NEAR(welcomeWindow()->geometry().center().y(), available.center().y(), 2);
    ASSERT_NE(screen_.menubarPopover(), nullptr) << "made, to be shown when the window closes";
    EXPECT_FALSE(popoverShown());
}

TEST_F(WelcomeScreenTest, ALaterLaunchShowsNothing) {
    SettingsKeys::isFirstTimeLaunch().set(false);
    screen_.showWelcomeIfFirstLaunch();
    EXPECT_FALSE(welcomeWindow()->isVisible());
    EXPECT_EQ(screen_.menubarPopover(), nullptr);
    EXPECT_FALSE(SettingsKeys::isFirstTimeLaunch().value());
}

// Takes the usual way through: the click closes the window, and that closing brings up the
// popover, which is why both are checked right after it without running the event loop.
TEST_F(WelcomeScreenTest, GotItClosesTheWindowAndThePopoverPointsAtTheTrayIcon) {
    launchForTheFirstTime();
    gotIt()->click();
    EXPECT_FALSE(welcomeWindow()->isVisible());
    ASSERT_TRUE(popoverShown());
    const QRect popover = screen_.menubarPopover()->geometry();
    // The icon's last row is 23, so the popover has to start at row 24 or lower.
    EXPECT_GT(popover.top(), kTrayIcon.bottom()) << "under the icon";
    // Accepts a centre from 390 to 392, since halving an odd or even width can shift it by one
    // pixel.
    EXPECT_NEAR(popover.center().x(), kTrayIcon.center().x(), 1);
}

TEST_F(WelcomeScreenTest, WithoutTheIconsPlaceThePopoverGoesToTheCornerNearThePanel) {
    // An empty rectangle still says that an icon exists, so the popover must appear, only without
    // a place to point at.
    statusItemGeometry_ = QRect();
    launchForTheFirstTime();
    welcomeWindow()->close();
    ASSERT_TRUE(popoverShown());
    const QRect available = QGuiApplication::primaryScreen()->availableGeometry();
    const QRect popover = screen_.menubarPopover()->geometry();
    EXPECT_TRUE(available.contains(popover));
    // The Manhattan length adds both distances: 8 pixels in from the right edge and 8 down from
    // the top make 16 and pass, while 15 and 15 make 30 and fail.
    EXPECT_LE((popover.topRight() - available.topRight()).manhattanLength(), 20);
}

TEST_F(WelcomeScreenTest, WithoutAStatusItemClosingShowsNoPopover) {
    // Having no value differs from the empty rectangle in the test above: there is no icon to
    // explain, so closing the window ends the matter.
    statusItemGeometry_.reset();
    launchForTheFirstTime();
    welcomeWindow()->close();
    EXPECT_FALSE(popoverShown());
}

TEST_F(WelcomeScreenTest, ThePopoversOwnButtonClosesIt) {
    launchForTheFirstTime();
    welcomeWindow()->close();
    ASSERT_TRUE(popoverShown());
    auto* close = screen_.menubarPopover()->findChild<CustomButton*>();
    ASSERT_NE(close, nullptr);
    EXPECT_EQ(close->buttonTitle(), "OK");
    close->click();
    EXPECT_FALSE(popoverShown());
}

// Launching with the flag off makes no popover, and opening the window by hand afterwards must not
// make one either. The explanation of the icon belongs to the first run alone.
TEST_F(WelcomeScreenTest, InALaterRunTheWindowFromTheMenuClosesWithoutAPopover) {
    SettingsKeys::isFirstTimeLaunch().set(false);
    screen_.showWelcomeIfFirstLaunch();
    screen_.runWelcomeScreen();
    ASSERT_TRUE(welcomeWindow()->isVisible());
    gotIt()->click();
    EXPECT_FALSE(welcomeWindow()->isVisible());
    EXPECT_EQ(screen_.menubarPopover(), nullptr);
    EXPECT_FALSE(SettingsKeys::isFirstTimeLaunch().value());
}

TEST_F(WelcomeScreenTest, InTheFirstRunTheWindowFromTheMenuBringsTheSamePopoverBack) {
    launchForTheFirstTime();
    welcomeWindow()->close();
    auto* popover = screen_.menubarPopover();
    // Takes the popover off the screen, so that seeing it at the end proves a second showing and
    // not a leftover of the first.
    screen_.menuWillOpen();
    ASSERT_FALSE(popoverShown());

    // QPointer becomes null when its object is destroyed, which lets the test watch the old
    // controller go without keeping it alive.
    QPointer<WelcomeWindowController> first(&screen_.welcomeWindowController());
    screen_.runWelcomeScreen();
    EXPECT_NE(&screen_.welcomeWindowController(), first.data()) << "each showing has a controller of its own";
    // Runs the event loop because the release may be deferred; a direct check here would depend on
    // the old controller being deleted inside runWelcomeScreen.
    EXPECT_TRUE(test::processEventsUntil([&] { return first.isNull(); })) << "the previous one is released";
    ASSERT_TRUE(welcomeWindow()->isVisible());
    gotIt()->click();
    EXPECT_TRUE(popoverShown());
    // Comparing with the earlier pointer shows that the popover is reused for the run, unlike the
    // controller, which is replaced.
    EXPECT_EQ(screen_.menubarPopover(), popover);
}

TEST_F(WelcomeScreenTest, AWindowReplacedFromTheMenuLeavesTheScreen) {
    launchForTheFirstTime();
    QPointer<QWidget> first(welcomeWindow());
    screen_.runWelcomeScreen();
    // Either outcome is fine, destroyed or merely hidden. The null check comes first because the
    // pointer may already have been cleared.
    EXPECT_TRUE(first.isNull() || !first->isVisible());
    EXPECT_FALSE(popoverShown()) << "replacing a window is not closing it";
    EXPECT_TRUE(welcomeWindow()->isVisible());
}

TEST_F(WelcomeScreenTest, OpeningTheMenuClosesAShownPopoverAndIsHarmlessOtherwise) {
    // Nothing has been launched yet, so this call meets a screen that has no popover.
    screen_.menuWillOpen();
    launchForTheFirstTime();
    screen_.menuWillOpen();
    EXPECT_TRUE(welcomeWindow()->isVisible()) << "the menu leaves the window alone";
    welcomeWindow()->close();
    ASSERT_TRUE(popoverShown());
    screen_.menuWillOpen();
    EXPECT_FALSE(popoverShown());
    EXPECT_NE(screen_.menubarPopover(), nullptr) << "kept for the rest of the run";
}

TEST_F(WelcomeScreenTest, ThePopoverFollowsTheRealStatusItemAndNotOneThatIsGone) {
    auto item = std::make_unique<StatusItem>(QIcon());
    // From here the position comes from the item and no longer from the fixture's callback. The
    // last check depends on that: the callback would still report kTrayIcon after the item is
    // gone.
    screen_.setStatusItem(item.get());
    launchForTheFirstTime();
    welcomeWindow()->close();
    EXPECT_TRUE(popoverShown()) << "a tray that does not say where the icon is still gets one";
    // Closes the first popover; if it stayed up, the final check could not tell it from one shown
    // for the destroyed item.
    screen_.menuWillOpen();

    // The screen is not told that the item goes away. It has to notice by itself, and the next
    // closing must then behave as if there were no status item.
    item.reset();
    screen_.runWelcomeScreen();
    welcomeWindow()->close();
    EXPECT_FALSE(popoverShown());
}

class WelcomeTexts : public WelcomeScreenTest, public ::testing::WithParamInterface<double> {};

// With a user's larger desktop font the window and the popover grow downwards, keeping their
// width, and every text of theirs is whole.
TEST_P(WelcomeTexts, AreWholeInTheWindowAndThePopover) {
    // The font is set before the launch so that the window is laid out with it from the start; the
    // test below covers a change that comes later.
    const test::ScaledDesktopFont font(GetParam());
    launchForTheFirstTime();
    // The condition is never true, so this simply handles events for 20 ms and gives pending
    // layout work time to finish before the texts are measured.
    test::processEventsUntil([] { return false; }, std::chrono::milliseconds(20));
    EXPECT_EQ(test::textsWantingRoom(*welcomeWindow()), "");
    welcomeWindow()->close();
    ASSERT_TRUE(popoverShown());
    test::processEventsUntil([] { return false; }, std::chrono::milliseconds(20));
    EXPECT_EQ(test::textsWantingRoom(*screen_.menubarPopover()), "");
}

// The desktop's font can change while they are open (qt6ct and the desktops' settings apply
// it at once).
TEST_P(WelcomeTexts, StayWholeWhenTheFontGrowsWhileTheyAreOpen) {
    launchForTheFirstTime();
    test::processEventsUntil([] { return false; }, std::chrono::milliseconds(20));
    {
        // The inner block limits the larger font to the window's part. The popover then opens
        // after that font's scope has ended and meets the growth while it is already on screen,
        // through the second object below.
        const test::ScaledDesktopFont larger(GetParam());
        test::processEventsUntil([] { return false; }, std::chrono::milliseconds(20));
        EXPECT_EQ(test::textsWantingRoom(*welcomeWindow()), "");
    }
    welcomeWindow()->close();
    ASSERT_TRUE(popoverShown());
    const test::ScaledDesktopFont larger(GetParam());
    test::processEventsUntil([] { return false; }, std::chrono::milliseconds(20));
    EXPECT_EQ(test::textsWantingRoom(*screen_.menubarPopover()), "");
}

INSTANTIATE_TEST_SUITE_P(FontScales, WelcomeTexts, ::testing::ValuesIn(test::kFontScales), test::FontScaleName{});

struct ThemeCase {
    const char* name;
    QPalette palette;

    // GoogleTest finds this by argument lookup and prints the row's name in failure messages,
    // where it would otherwise dump the bytes of the struct.
    friend void PrintTo(const ThemeCase& row, std::ostream* os) { *os << row.name; }
};

class WelcomeWindowColours : public WelcomeScreenTest, public ::testing::WithParamInterface<ThemeCase> {
protected:
    // Initialised after the base fixture but before the test body, so the theme is in force when
    // launchForTheFirstTime shows the window.
    test::AppliedTheme theme_{GetParam().palette};
};

// The desktop's theme gives the text its colour unless the window sets it: on a dark theme,
// light text on the white window.
TEST_P(WelcomeWindowColours, EveryTextStandsOutFromTheWhiteWindow) {
    launchForTheFirstTime();
    QWidget& window = *welcomeWindow();
    const QColor background = window.palette().color(QPalette::Window);
    EXPECT_EQ(background, QColor(Qt::white));
    const QImage shown = window.grab().toImage();
    ASSERT_FALSE(shown.isNull());
    // Samples a pixel near the corner, away from the labels, to prove that the palette's white is
    // really painted. Without it the contrast figures below would be measured against a colour
    // nobody sees.
    ASSERT_EQ(shown.pixelColor(2, 2), background) << "the window fills its background";
    for (const char* name : {"titleLabel", "trayLabel", "captureLabel"}) {
        SCOPED_TRACE(name);
        const auto* label = window.findChild<QLabel*>(QString::fromLatin1(name));
        ASSERT_NE(label, nullptr);
        // Checks the colour the label asks for, while the next line checks the ink found in the
        // window as drawn. Text that carries its own colour could pass one and fail the other.
        EXPECT_GE(contrastRatio(label->palette().color(label->foregroundRole()), background), kTextContrast);
        EXPECT_GE(test::strongestInk(window, *label, background), kTextContrast);
    }
}


INSTANTIATE_TEST_SUITE_P(Themes, WelcomeWindowColours,
                         ::testing::Values(ThemeCase{"Light", test::lightTheme()},
                                           ThemeCase{"Dark", test::darkTheme()}),
                         test::CaseName{});

// One key press with its expected outcome. Closing the window and showing the popover go together,
// so a single flag describes both.
struct KeyCase {
    const char* name;
    Qt::Key key;
    Qt::KeyboardModifiers modifiers;
    bool toTheButton;  // else to the window, as when nothing in it has the focus
    bool closes;

    friend void PrintTo(const KeyCase& row, std::ostream* os) { *os << row.name; }
};

class WelcomeWindowKeys : public WelcomeScreenTest, public ::testing::WithParamInterface<KeyCase> {};

TEST_P(WelcomeWindowKeys, ReturnAndEscapeAnswerItAsGotItDoes) {
    const auto& row = GetParam();
    launchForTheFirstTime();
    QWidget* receiver = row.toTheButton ? static_cast<QWidget*>(gotIt()) : welcomeWindow();
    QKeyEvent press(QEvent::KeyPress, row.key, row.modifiers);
    // sendEvent delivers before it returns and needs no keyboard focus, so the result can be
    // checked at once. A key the button does not accept travels on to its parent widgets, as a
    // typed one would.
    QApplication::sendEvent(receiver, &press);
    // For CtrlReturnIsNoAnswer closes is false, so the window must still be visible and the
    // popover absent; for the Return rows both are the other way round.
    EXPECT_EQ(welcomeWindow()->isVisible(), !row.closes);
    EXPECT_EQ(popoverShown(), row.closes) << "the popover follows as after \"Got it\"";
}

// Keypad Enter arrives with KeypadModifier set, so the window cannot simply demand that no
// modifier is present: it has to accept this one and still refuse Control.
INSTANTIATE_TEST_SUITE_P(
    Keys, WelcomeWindowKeys,
    ::testing::Values(KeyCase{"ReturnOnTheButton", Qt::Key_Return, Qt::NoModifier, true, true},
                      KeyCase{"ReturnOnTheWindow", Qt::Key_Return, Qt::NoModifier, false, true},
                      KeyCase{"KeypadEnterOnTheWindow", Qt::Key_Enter, Qt::KeypadModifier, false, true},
                      KeyCase{"EscapeOnTheButton", Qt::Key_Escape, Qt::NoModifier, true, true},
                      KeyCase{"EscapeOnTheWindow", Qt::Key_Escape, Qt::NoModifier, false, true},
                      KeyCase{"CtrlReturnIsNoAnswer", Qt::Key_Return, Qt::ControlModifier, false, false},
                      KeyCase{"ALetterIsNoAnswer", Qt::Key_G, Qt::NoModifier, false, false}),
    test::CaseName{});

// The user's capture shortcut, kept by the global-hotkey component; the default before.
class WelcomeScreenShortcut : public WelcomeScreenTest {
protected:
    WelcomeScreenShortcut() {
        // Registers the default before the screen is connected, so a test that sets no shortcut of
        // its own sees Ctrl+Shift+2.
        hotkeys_.setDefaultShortcut(pipeline::ShortcutNames::keyboardShortcut, kCtrlShift2);
        screen_.setCaptureShortcut(hotkeys_, [](const Shortcut& shortcut) {
            return QString::fromStdString(platform::hotkeys::displayText(shortcut));
        });
    }

    // An empty optional means that the user has no shortcut; it does not bring the default back,
    // which the tests for the missing shortcut rely on.
    void setCaptureShortcut(std::optional<Shortcut> shortcut) {
        hotkeys_.setShortcut(pipeline::ShortcutNames::keyboardShortcut, shortcut);
    }

    static constexpr Shortcut kCtrlShift2{XKB_KEY_2, Shortcut::control | Shortcut::shift};
    static constexpr Shortcut kCtrlAltC{XKB_KEY_c, Shortcut::control | Shortcut::alt};
    static constexpr Shortcut kCtrlAltK{XKB_KEY_k, Shortcut::control | Shortcut::alt};

    // The store lives in memory and the grabber is a fake, so the tests neither touch saved
    // shortcuts nor take keys from the running desktop.
    platform::hotkeys::HotkeyCenter hotkeys_{std::make_shared<test::InMemoryShortcutStore>(),
                                             std::make_shared<test::FakeKeyGrabber>()};
};

TEST_F(WelcomeScreenShortcut, TheWindowAndThePopoverNameTheShortcutTheUserHas) {
    setCaptureShortcut(kCtrlAltC);
    launchForTheFirstTime();
    // The window's label is rich text with the shortcut in bold, whereas the popover's is compared
    // as one plain sentence below.
    EXPECT_TRUE(windowText("captureLabel").contains("press <b>Ctrl+Alt+C</b> and drag"))
        << windowText("captureLabel").toStdString();
    welcomeWindow()->close();
    ASSERT_TRUE(popoverShown());
    EXPECT_EQ(popoverText(), "This icon is Corvane. Click it for the menu, or press Ctrl+Alt+C to capture text.");
}

TEST_F(WelcomeScreenShortcut, WithoutAShortcutTheySaySoAndWhereToSetOne) {
    setCaptureShortcut(std::nullopt);
    launchForTheFirstTime();
    EXPECT_TRUE(windowText("captureLabel").startsWith("No capture shortcut is set."));
    EXPECT_TRUE(windowText("captureLabel").contains("Change Shortcut…"));
    // Guards against the default slipping in: Ctrl+Shift+2 is still registered and would show up
    // as this prefix.
    EXPECT_FALSE(windowText("captureLabel").contains("Ctrl+")) << windowText("captureLabel").toStdString();
    welcomeWindow()->close();
    ASSERT_TRUE(popoverShown());
    EXPECT_TRUE(popoverText().contains("No capture shortcut is set")) << popoverText().toStdString();
    EXPECT_FALSE(popoverText().contains("Ctrl+")) << popoverText().toStdString();
}

// The change-shortcut window can be opened from the menu while either is on screen.
TEST_F(WelcomeScreenShortcut, TheyFollowAChangeWhileOnScreen) {
    launchForTheFirstTime();
    EXPECT_TRUE(windowText("captureLabel").contains("<b>Ctrl+Shift+2</b>"));
    setCaptureShortcut(kCtrlAltK);
    EXPECT_TRUE(windowText("captureLabel").contains("<b>Ctrl+Alt+K</b>")) << windowText("captureLabel").toStdString();
    welcomeWindow()->close();
    // By now the window is closed and the popover is the one on screen, so this second change
    // tests the popover's updating as the first tested the window's.
    setCaptureShortcut(std::nullopt);
    EXPECT_TRUE(popoverText().contains("No capture shortcut is set")) << popoverText().toStdString();
    // The new window must start from the present state, no shortcut, and not from the default that
    // the first one opened with.
    screen_.runWelcomeScreen();
    EXPECT_TRUE(windowText("captureLabel").startsWith("No capture shortcut is set."));
}

}  // namespace
}  // namespace corvane::shell
