/*
 * Filters key events on their way to text editors. A matching shortcut override is only claimed;
 * the key press that follows passes through the filter again and runs the edit.
 */
#include "Corvane/shell/controls/StandardEditingShortcuts.h"

#include "Corvane/shell/controls/EditingShortcut.h"

#include <QCoreApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTextEdit>

namespace corvane::shell {
namespace {

bool isTextEditor(const QObject* object) {
    return qobject_cast<const QLineEdit*>(object) != nullptr || qobject_cast<const QTextEdit*>(object) != nullptr ||
           qobject_cast<const QPlainTextEdit*>(object) != nullptr;
}

}  // namespace

void StandardEditingShortcuts::install(QCoreApplication& application) {
    // The application is the filter's parent and deletes it.
    application.installEventFilter(new StandardEditingShortcuts(&application));
}

bool StandardEditingShortcuts::eventFilter(QObject* watched, QEvent* event) {
    const auto type = event->type();
    // An application-wide filter sees events of all kinds, so the type is checked before the cast
    // to QKeyEvent below.
    if ((type != QEvent::KeyPress && type != QEvent::ShortcutOverride) || !isTextEditor(watched)) return false;
    const auto shortcut = editingShortcutFor(*static_cast<QKeyEvent*>(event));
    if (!shortcut) return false;
    if (type == QEvent::ShortcutOverride) {
        event->accept();
        return true;
    }
    // False, when the slot cannot be invoked, lets the key press go on to the editor.
    return performEditingShortcut(*watched, *shortcut);
}

}  // namespace corvane::shell
