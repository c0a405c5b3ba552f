/*
 * Turns key events into editing shortcuts and runs them on an editor by slot name. Matching and
 * running are separate steps, so a caller can claim a shortcut-override event without yet changing
 * any text.
 */
#include "Corvane/shell/controls/EditingShortcut.h"

#include <QKeyEvent>
#include <QMetaObject>

namespace corvane::shell {
namespace {

// The names must match the editor's slots exactly, since they are looked up at run time and not by
// the compiler.
const char* slotName(EditingShortcut shortcut) {
    switch (shortcut) {
        case EditingShortcut::cut: return "cut";
        case EditingShortcut::copy: return "copy";
        case EditingShortcut::paste: return "paste";
        case EditingShortcut::undo: return "undo";
        case EditingShortcut::redo: return "redo";
        case EditingShortcut::selectAll: return "selectAll";
    }
    return "";
}

std::optional<EditingShortcut> withControl(int key) {
    switch (key) {
        case Qt::Key_X: return EditingShortcut::cut;
        case Qt::Key_C: return EditingShortcut::copy;
        case Qt::Key_V: return EditingShortcut::paste;
        case Qt::Key_Z: return EditingShortcut::undo;
        case Qt::Key_A: return EditingShortcut::selectAll;
        default: return std::nullopt;
    }
}

}  // namespace

// The keypad flag says where a key sits, not what the user held, so it does not spoil an
// exact match.
std::optional<EditingShortcut> editingShortcutFor(const QKeyEvent& event) {
    const auto held = event.modifiers() & ~Qt::KeypadModifier;
    if (held == Qt::ControlModifier) return withControl(event.key());
    // Ctrl+Shift+Z fails the Ctrl-only test above and gives redo here, while Ctrl+Shift+C matches
    // neither.
    if (held == (Qt::ControlModifier | Qt::ShiftModifier) && event.key() == Qt::Key_Z) return EditingShortcut::redo;
    return std::nullopt;
}

bool performEditingShortcut(QObject& editor, EditingShortcut shortcut) {
    // A direct connection runs the slot before this returns; the result tells whether it could be
    // invoked, not whether the text changed.
    return QMetaObject::invokeMethod(&editor, slotName(shortcut), Qt::DirectConnection);
}

}  // namespace corvane::shell
