#pragma once

#include "platform/desktop/KeyEventShortcut.h"
#include "platform/hotkeys/GlobalHotkeys.h"
#include "platform/hotkeys/ShortcutName.h"

class QAction;
class QMenu;

namespace corvane::shell {

// Gives a menu item the key combination of the global shortcut `name` (none when the user
// removed it), so that the item shows the user's shortcut and, in a menu that answers its
// key equivalents, answers to it while the menu is open. Main thread.
void bindKeyEquivalent(QAction* item, const platform::hotkeys::GlobalHotkeys& hotkeys,
                       platform::hotkeys::ShortcutName name);

// Makes the items of `menu` answer to their key combinations while it is open: a key typed
// into the open menu that is an enabled item's combination closes the menu and triggers the
// item, as choosing it does. Qt matches a menu item's shortcut only through a window the menu
// belongs to, and the tray's menu belongs to none. `baseKeysym` says which key a key event
// came from, so that Ctrl+Shift+2 is not taken for Ctrl+Shift+@. Main thread.
void answerKeyEquivalents(QMenu& menu, platform::desktop::BaseKeysym baseKeysym);

}  // namespace corvane::shell
