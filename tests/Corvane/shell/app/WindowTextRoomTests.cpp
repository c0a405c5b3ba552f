#include "Corvane/shell/preferences/ChangeShortcutViewController.h"
#include "Corvane/shell/preferences/PreferencesWindow.h"
#include "Corvane/shell/tray/RecognitionProgressHUD.h"
#include "platform/desktop/HUDWindowController.h"
#include "tests/Corvane/shell/app/AppDelegateFixture.h"
#include "tests/support/EventLoopWait.h"
#include "tests/support/TextRoom.h"

#include <gtest/gtest.h>

namespace corvane::shell {
namespace {

using namespace std::chrono_literals;

template <typename Window>
Window* shownWindow() {
    for (auto* widget : QApplication::topLevelWidgets()) {
        if (auto* window = qobject_cast<Window*>(widget); window != nullptr && window->isVisible()) return window;
    }
    return nullptr;
}

// Time for the window system (Qt's offscreen one here) to lay the shown windows out.
void letTheWindowsSettle() { test::processEventsUntil([] { return false; }, 20ms); }

class WindowTexts : public test::AppDelegateTest, public ::testing::WithParamInterface<double> {};

// A user's larger desktop font needs more room than the sizes the windows were drawn for:
// the windows grow, or their texts wrap, and no letter is cut off.
TEST_P(WindowTexts, TheMenuShowsEveryItemWhole) {
    const test::ScaledDesktopFont font(GetParam());
    QMenu& menu = *delegate().mainMenu().corvaneMainMenu;
    delegate().menuWillOpen();
    menu.popup(QPoint(100, 100));
    letTheWindowsSettle();
    EXPECT_EQ(test::menuTextsWantingRoom(menu), "");
    menu.close();
    delegate().menuDidClose();
}

// Shows each pane in turn and expects every text of it to have the room it needs.
void expectEveryPaneWhole(PreferencesWindow& window) {
    for (std::size_t pane = 0; pane < window.panes().size(); ++pane) {
        window.selectPane(pane);
        letTheWindowsSettle();
        SCOPED_TRACE(window.windowTitle().toStdString());
        EXPECT_EQ(test::textsWantingRoom(window), "");
    }
}

TEST_P(WindowTexts, EveryPreferencePaneShowsItsTextsWhole) {
    const test::ScaledDesktopFont font(GetParam());
    delegate().showPreferences();
    auto* window = shownWindow<PreferencesWindow>();
    ASSERT_NE(window, nullptr);
    expectEveryPaneWhole(*window);
    window->close();
}

// The desktop's font can change while a window is open (qt6ct and the desktops' settings
// apply it at once).
TEST_P(WindowTexts, EveryPreferencePaneStaysWholeWhenTheFontGrowsWhileItIsOpen) {
    delegate().showPreferences();
    auto* window = shownWindow<PreferencesWindow>();
    ASSERT_NE(window, nullptr);
    letTheWindowsSettle();
    const test::ScaledDesktopFont larger(GetParam());
    expectEveryPaneWhole(*window);
    window->close();
}

TEST_P(WindowTexts, TheChangeShortcutWindowShowsItsTextsWhole) {
    const test::ScaledDesktopFont font(GetParam());
    delegate().changeShortcutAction();
    auto* window = shownWindow<ChangeShortcutViewController>();
    ASSERT_NE(window, nullptr);
    letTheWindowsSettle();
    EXPECT_EQ(test::textsWantingRoom(*window), "");
    window->close();
}

// Also in DejaVu Sans, wider than most desktops' fonts.
TEST_P(WindowTexts, TheProgressNoticesShowTheirTextsWhole) {
    const test::ScaledDesktopFont wide(GetParam(), "DejaVu Sans");
    for (const bool preparing : {false, true}) {
        SCOPED_TRACE(preparing ? "preparing" : "plain");
        platform::desktop::HUDWindowController hud(recognitionProgressHUDOptions(preparing), QRect(0, 0, 1440, 900));
        hud.show(10s);
        letTheWindowsSettle();
        EXPECT_EQ(test::textsWantingRoom(*hud.window()), "");
        hud.close();
    }
}

INSTANTIATE_TEST_SUITE_P(FontScales, WindowTexts, ::testing::ValuesIn(test::kFontScales), test::FontScaleName{});

}  // namespace
}  // namespace corvane::shell
