#pragma once

#include "platform/hotkeys/GlobalHotkeys.h"
#include "platform/hotkeys/ShortcutName.h"

class QAction;

namespace corvane::shell {

// Gives a menu item the key combination of the global shortcut `name` (none when the user
// removed it), so that the item shows the user's shortcut and answers to it while its menu
// is open. Main thread.
void bindKeyEquivalent(QAction* item, const platform::hotkeys::GlobalHotkeys& hotkeys,
                       platform::hotkeys::ShortcutName name);

}  // namespace corvane::shell
