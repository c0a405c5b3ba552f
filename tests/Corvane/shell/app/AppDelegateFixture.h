#pragma once

// StatusItem.h keeps a QPointer<QMenu>, whose inline accessor needs the whole class.
#include <QMenu>

#include "Corvane/shell/app/AppDelegate.h"
#include "Corvane/shell/app/ApplicationWindows.h"
#include "Corvane/shell/preferences/GeneralPreferenceViewController.h"
#include "tests/support/FakeKeyDownMonitor.h"
#include "tests/support/FakeLoginItem.h"
#include "tests/support/FakeSoftwareUpdater.h"
#include "tests/support/ShortcutEditingFixture.h"

#include <QAbstractButton>
#include <QApplication>

#include <memory>
#include <stdexcept>
#include <string>

namespace corvane::test {

// The shell as the program makes it, with its real windows, over fakes of the login item,
// the updater and the key monitor. Start-up is not run: the menu's callbacks are called as
// the menu would.
class AppDelegateTest : public ShortcutEditingTest {
protected:
    shell::AppDelegate& delegate() {
        if (!delegate_) delegate_ = makeDelegate();
        return *delegate_;
    }

    std::unique_ptr<shell::AppDelegate> makeDelegate() {
        return std::make_unique<shell::AppDelegate>(shell::AppDelegate::Collaborators{
            .hotkeys = &hotkeys_,
            .keyDownMonitor = monitor_,
            .windows = shell::makeApplicationWindows({
                .hotkeys = hotkeys_,
                .recorderServices = services(),
                .keyDownMonitor = monitor_,
                .loginItem = loginItem_,
                .updater = updater_,
                .statusItem = [this]() -> shell::StatusItem* { return delegate_ ? &delegate_->statusItem() : nullptr; },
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
            if (auto* pane = window->findChild<shell::GeneralPreferenceViewController*>()) {
                if (auto* box = pane->findChild<QAbstractButton*>(QString::fromLatin1(name))) return *box;
            }
        }
        throw std::logic_error(std::string("no General pane box ") + name);
    }

    FakeLoginItem loginItem_;
    FakeSoftwareUpdater updater_;
    std::shared_ptr<FakeKeyDownMonitor> monitor_ = std::make_shared<FakeKeyDownMonitor>();
    std::unique_ptr<shell::AppDelegate> delegate_;
};

}  // namespace corvane::test
