#pragma once

#include <optional>

class QKeyEvent;
class QObject;

namespace corvane::shell {

// The six editing keys that every text field of the program answers to: Ctrl with X, C, V,
// Z or A, and Ctrl+Shift+Z. Only these exact modifier sets count: Ctrl+Alt+C (or Ctrl with
// a Meta key) is left to whatever else handles keys.
enum class EditingShortcut { cut, copy, paste, undo, redo, selectAll };

// The shortcut a key press or shortcut-override event stands for, if any.
std::optional<EditingShortcut> editingShortcutFor(const QKeyEvent& event);

// Runs the shortcut's slot (cut(), copy(), ...) on `editor`, the way a menu item would.
// False when `editor` has no such slot.
bool performEditingShortcut(QObject& editor, EditingShortcut shortcut);

}  // namespace corvane::shell
