#pragma once

#include <QObject>

class QCoreApplication;

namespace corvane::shell {

// Gives every line edit, text edit and plain-text edit of the program the editing keys of
// EditableNSTextField (Ctrl+X/C/V/Z/A, Ctrl+Shift+Z), whichever widget class a form used.
// Qt's own key bindings already cover most of these on the common desktops; this filter
// makes the set the same on every desktop and keeps window shortcuts from taking the keys
// while text has focus. Main thread.
class StandardEditingShortcuts final : public QObject {
    Q_OBJECT
public:
    // Installs a filter on `application` for its lifetime.
    static void install(QCoreApplication& application);

    // A filter to install on the application, or on single editors.
    using QObject::QObject;

    bool eventFilter(QObject* watched, QEvent* event) override;
};

}  // namespace corvane::shell
