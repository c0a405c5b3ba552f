#include "Corvane/shell/tray/KeyEquivalent.h"

#include "platform/hotkeys/ShortcutText.h"

#include <QAction>
#include <QKeySequence>

namespace corvane::shell {

void bindKeyEquivalent(QAction* item, const platform::hotkeys::GlobalHotkeys& hotkeys,
                       platform::hotkeys::ShortcutName name) {
    if (item == nullptr) return;
    const auto shortcut = hotkeys.shortcut(name);
    item->setShortcut(shortcut ? QKeySequence::fromString(QString::fromStdString(platform::hotkeys::displayText(*shortcut)))
                               : QKeySequence());
}

}  // namespace corvane::shell
