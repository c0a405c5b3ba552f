#include "Corvane/shell/controls/EditableNSTextField.h"

#include "Corvane/shell/controls/EditingShortcut.h"

#include <QKeyEvent>

namespace corvane::shell {

// Claiming the override keeps a window or application shortcut on the same keys from
// taking them while the field has focus; the key then arrives as a key press.
bool EditableNSTextField::event(QEvent* event) {
    if (event->type() == QEvent::ShortcutOverride && editingShortcutFor(*static_cast<QKeyEvent*>(event))) {
        event->accept();
        return true;
    }
    return QLineEdit::event(event);
}

void EditableNSTextField::keyPressEvent(QKeyEvent* event) {
    const auto shortcut = editingShortcutFor(*event);
    if (shortcut && performEditingShortcut(*this, *shortcut)) {
        event->accept();
        return;
    }
    QLineEdit::keyPressEvent(event);
}

}  // namespace corvane::shell
