// StatusItem.h keeps a QPointer<QMenu>, whose inline accessor needs the whole class.
#include <QMenu>

#include "Corvane/shell/AppDelegate.h"
#include "Corvane/shell/ApplicationWindows.h"
#include "Corvane/shell/GeneralPreferenceViewController.h"
#include "tests/Corvane/shell/FakeKeyDownMonitor.h"
#include "tests/Corvane/shell/FakeLoginItem.h"
#include "tests/Corvane/shell/FakeSoftwareUpdater.h"
#include "tests/Corvane/shell/ShortcutEditingFixture.h"

#include <QAbstractButton>
#include <QApplication>

#include <gtest/gtest.h>

#include <memory>
#include <stdexcept>
#include <string>

namespace corvane::shell {
namespace {

// The shell as the program makes it, with its real windows, over fakes of the login item,
// the updater and the key monitor. Start-up is not run: the menu's callbacks are called as
// the menu would.
class AppDelegateTest : public test::ShortcutEditingTest {
protected:
    AppDelegate& delegate() {
        if (!delegate_) delegate_ = makeDelegate();
        return *delegate_;
    }

    std::unique_ptr<AppDelegate> makeDelegate() {
        return std::make_unique<AppDelegate>(AppDelegate::Collaborators{
            .hotkeys = &hotkeys_,
            .keyDownMonitor = monitor_,
            .windows = makeApplicationWindows({
                .hotkeys = hotkeys_,
                .recorderServices = services(),
                .keyDownMonitor = monitor_,
                .loginItem = loginItem_,
                .updater = updater_,
                .statusItem = [this]() -> StatusItem* { return delegate_ ? &delegate_->statusItem() : nullptr; },
            }),
            .loginItem = &loginItem_,
            .icon = QIcon(QStringLiteral(":/Icon")),
        });
    }

    QAction& launchAtLoginItem() { return *delegate().mainMenu().launchAtLoginMenuItem; }

    // The menu as the user sees it: opened, then closed again.
    void openMenu() {
        delegate().menuWillOpen();
        delegate().menuDidClose();
    }

    // A check box of the General pane, with the preferences window shown.
    QAbstractButton& generalPaneBox(const char* name) {
        delegate().showPreferences();
        for (auto* window : QApplication::topLevelWidgets()) {
            if (auto* pane = window->findChild<GeneralPreferenceViewController*>()) {
                if (auto* box = pane->findChild<QAbstractButton*>(QString::fromLatin1(name))) return *box;
            }
        }
        throw std::logic_error(std::string("no General pane box ") + name);
    }

    test::FakeLoginItem loginItem_;
    test::FakeSoftwareUpdater updater_;
    std::shared_ptr<test::FakeKeyDownMonitor> monitor_ = std::make_shared<test::FakeKeyDownMonitor>();
    std::unique_ptr<AppDelegate> delegate_;
};

// --- Start at login from the menu ---

TEST_F(AppDelegateTest, TheStartAtLoginItemShowsTheCurrentStateWhenTheMenuOpens) {
    auto& item = launchAtLoginItem();
    EXPECT_TRUE(item.isCheckable());
    EXPECT_EQ(item.text(), QStringLiteral("Start at Login"));
    for (const bool enabled : {true, false, true}) {
        loginItem_.enabled = enabled;  // changed elsewhere meanwhile
        openMenu();
        EXPECT_EQ(item.isChecked(), enabled);
    }
    EXPECT_EQ(loginItem_.changes, 0) << "showing it changes nothing";
}

TEST_F(AppDelegateTest, TheStartAtLoginItemTurnsStartingAtLoginTheOtherWay) {
    auto& item = launchAtLoginItem();
    openMenu();
    item.trigger();
    EXPECT_TRUE(loginItem_.enabled);
    EXPECT_TRUE(item.isChecked());
    openMenu();
    EXPECT_TRUE(item.isChecked());
    item.trigger();
    EXPECT_FALSE(loginItem_.enabled);
    EXPECT_FALSE(item.isChecked());
    EXPECT_EQ(loginItem_.changes, 2);
}

// The item ticks itself when chosen; it must still show what the desktop will do.
TEST_F(AppDelegateTest, TheStartAtLoginItemShowsARefusedChangeAsNotMade) {
    loginItem_.refuses = true;
    auto& item = launchAtLoginItem();
    openMenu();
    item.trigger();
    EXPECT_EQ(loginItem_.changes, 1);
    EXPECT_FALSE(loginItem_.enabled);
    EXPECT_FALSE(item.isChecked());
}

TEST_F(AppDelegateTest, TheMenuItemAndTheGeneralPaneShowEachOthersChanges) {
    auto& box = generalPaneBox("launchAtLogin");
    ASSERT_FALSE(box.isChecked());
    openMenu();
    launchAtLoginItem().trigger();
    EXPECT_TRUE(box.isChecked()) << "the pane on screen catches up with the menu";

    box.click();
    EXPECT_FALSE(loginItem_.enabled);
    openMenu();
    EXPECT_FALSE(launchAtLoginItem().isChecked());

    // Changed with the preferences window closed: the pane shows it when it comes back.
    box.window()->close();
    launchAtLoginItem().trigger();
    EXPECT_TRUE(generalPaneBox("launchAtLogin").isChecked());
}

// --- The tray icon the user hid ---

TEST_F(AppDelegateTest, AHiddenTrayIconStaysHiddenAtTheNextStartUntilCorvaneIsOpenedAgain) {
    EXPECT_TRUE(delegate().statusItem().isVisible()) << "shown at the first start";
    auto& box = generalPaneBox("showMenubarCheckBox");
    box.click();
    ASSERT_FALSE(delegate().statusItem().isVisible());
    EXPECT_EQ(settings_->object("isStatusItemVisible"), platform::desktop::DefaultsValue(false));

    delegate_.reset();
    EXPECT_FALSE(delegate().statusItem().isVisible()) << "the next start";
    delegate().applicationShouldHandleReopen();
    EXPECT_TRUE(delegate().statusItem().isVisible());

    delegate_.reset();
    EXPECT_TRUE(delegate().statusItem().isVisible()) << "brought back for good";
}

TEST_F(AppDelegateTest, ATrayIconShownFromThePaneIsShownAtTheNextStart) {
    settings_->set("isStatusItemVisible", false);
    EXPECT_FALSE(delegate().statusItem().isVisible());
    generalPaneBox("showMenubarCheckBox").click();
    EXPECT_TRUE(delegate().statusItem().isVisible());
    delegate_.reset();
    EXPECT_TRUE(delegate().statusItem().isVisible());
}

// --- Launches handed over by the single-instance channel ---

TEST_F(AppDelegateTest, ALaunchIsAnsweredWithWhatBecameOfItsRequest) {
    settings_->set("isStatusItemVisible", false);
    EXPECT_EQ(delegate().handleLaunchRequest({}), LaunchAnswer::taken);
    EXPECT_TRUE(delegate().statusItem().isVisible()) << "opened again";
    // Start-up is not run here, so no file can be read yet: refused, and said so.
    EXPECT_EQ(delegate().handleLaunchRequest({std::filesystem::path("/nowhere/picture.png")}), LaunchAnswer::busy);
    EXPECT_EQ(hudLabels(), QStringList{"Busy: File Not Opened"});
}

}  // namespace
}  // namespace corvane::shell
