#pragma once

#include <QLineEdit>

namespace corvane::shell {

// A line edit that answers the editing keys itself (Ctrl+X/C/V/Z/A, Ctrl+Shift+Z), before
// any shortcut of the window can take them; every other key goes to the line edit as usual.
class EditableNSTextField : public QLineEdit {
    Q_OBJECT
public:
    using QLineEdit::QLineEdit;

    // The modifier sets of the two kinds of editing key.
    static constexpr Qt::KeyboardModifiers commandKey{Qt::ControlModifier};
    static constexpr Qt::KeyboardModifiers commandShiftKey{Qt::ControlModifier | Qt::ShiftModifier};

protected:
    bool event(QEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
};

}  // namespace corvane::shell
