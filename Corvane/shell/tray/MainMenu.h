#pragma once

#include <QAction>
#include <QMenu>
#include <QPointer>

#include <memory>

namespace corvane::shell {

// The status item's menu and the items the program reads or changes; the actions are
// connected by whoever owns the menu. The three settings items (keep line breaks, additive
// clipboard, text to speech) are check items bound to their settings: choosing one writes
// the setting, and bindSettingItems() shows the stored values again. Main thread.
struct MainMenu {
    MainMenu();

    std::unique_ptr<QMenu> corvaneMainMenu;
    QPointer<QAction> captureTextMenuItem;
    QPointer<QAction> readBarcodeMenuItem;
    QPointer<QAction> keepLineBreaksMenuItem;
    QPointer<QAction> keepHistoryMenuItem;
    QPointer<QAction> clearHistoryMenuItem;
    QPointer<QAction> textToSpeechMenuItem;
    QPointer<QAction> stopSpeakingMenuItem;
    QPointer<QAction> changeShortcutMenuItem;
    QPointer<QAction> welcomeMenuItem;
    // A check item: whether Corvane starts at login.
    QPointer<QAction> launchAtLoginMenuItem;
    QPointer<QAction> preferencesMenuItem;
    QPointer<QAction> quitMenuItem;

    // Shows the stored additive-clipboard and text-to-speech values on their items (the
    // keep-line-breaks item is the menu delegate's to set).
    void bindSettingItems() const;
};

}  // namespace corvane::shell
