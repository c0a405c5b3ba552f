#pragma once

#include <QLineEdit>

namespace corvane::shell {

// The search field the shortcuts pane's form names: a line edit with a clear button, and
// nothing of its own beyond that.
class ShortcutRecorderView : public QLineEdit {
    Q_OBJECT
public:
    explicit ShortcutRecorderView(QWidget* parent = nullptr) : QLineEdit(parent) { setClearButtonEnabled(true); }
};

}  // namespace corvane::shell
