/*
 * Builds the tray menu in display order and keeps a pointer to each entry. Plain entries do
 * nothing until an owner connects them, while setting entries write their setting as soon as they
 * are chosen. Stored values reach the check marks only when someone sets them, as
 * bindSettingItems() does for two of the entries.
 */
#include "Corvane/shell/tray/MainMenu.h"

#include "Corvane/pipeline/settings/SettingsKeys.h"

namespace corvane::shell {
namespace {

using pipeline::SettingsKeys;

QAction* addItem(QMenu& menu, const QString& title) { return menu.addAction(title); }

QAction* addSettingItem(QMenu& menu, const QString& title, const SettingsKeys::BoolKey& key) {
    auto* item = menu.addAction(title);
    item->setCheckable(true);
    // triggered() comes from a choice, not from setChecked(), so showing a stored value does not
    // write it back. Choosing an unticked item ticks it and stores true. The key is held by
    // reference and must live as long as the item.
    QObject::connect(item, &QAction::triggered, item, [&key](bool checked) { key.set(checked); });
    return item;
}

}  // namespace

MainMenu::MainMenu() : corvaneMainMenu(std::make_unique<QMenu>()) {
    auto& menu = *corvaneMainMenu;
    captureTextMenuItem = addItem(menu, QStringLiteral("Capture Text"));
    readBarcodeMenuItem = addItem(menu, QStringLiteral("Read QR/Bar Code"));
    menu.addSeparator();
    keepLineBreaksMenuItem = addSettingItem(menu, QStringLiteral("Keep Line Breaks"), SettingsKeys::lineSettings());
    keepHistoryMenuItem = addSettingItem(menu, QStringLiteral("Additive Clipboard"), SettingsKeys::keepHistoryKey());
    clearHistoryMenuItem = addItem(menu, QStringLiteral("Clear Additive Clipboard"));
    menu.addSeparator();
    textToSpeechMenuItem = addSettingItem(menu, QStringLiteral("Text to Speech"), SettingsKeys::textToSpeech());
    stopSpeakingMenuItem = addItem(menu, QStringLiteral("Stop Speaking"));
    menu.addSeparator();
    changeShortcutMenuItem = addItem(menu, QStringLiteral("Change Shortcut…"));
    welcomeMenuItem = addItem(menu, QStringLiteral("Welcome to Corvane"));
    launchAtLoginMenuItem = addItem(menu, QStringLiteral("Start at Login"));
    // Choosing this item flips its mark but writes no setting; acting on it is left to whoever
    // connects it.
    launchAtLoginMenuItem->setCheckable(true);
    preferencesMenuItem = addItem(menu, QStringLiteral("Preferences…"));
    menu.addSeparator();
    quitMenuItem = addItem(menu, QStringLiteral("Quit Corvane"));
}

void MainMenu::bindSettingItems() const {
    // The menu owns the actions, and these pointers turn null once it deletes them.
    if (keepHistoryMenuItem) keepHistoryMenuItem->setChecked(SettingsKeys::keepHistoryKey().value());
    if (textToSpeechMenuItem) textToSpeechMenuItem->setChecked(SettingsKeys::textToSpeech().value());
}

}  // namespace corvane::shell
