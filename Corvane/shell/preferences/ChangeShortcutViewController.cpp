#include "Corvane/shell/preferences/ChangeShortcutViewController.h"

#include <QKeyEvent>
#include <QKeySequence>
#include <QScreen>
#include <QShowEvent>
#include <QVBoxLayout>

#include "Corvane/shell/preferences/ShortcutEditor.h"

namespace corvane::shell {

ChangeShortcutViewController::ChangeShortcutViewController(platform::hotkeys::HotkeyCenter& hotkeys,
                                                           platform::desktop::ShortcutRecorder::Services services,
                                                           QWidget* parent)
    : QWidget(parent, Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint |
                          Qt::WindowStaysOnTopHint),
      editor_(new ShortcutEditor(hotkeys, kLabelledShortcuts.front(), std::move(services), this)) {
    setWindowTitle(tr("Change Shortcut"));
    setFixedSize(300, 100);
    auto* stack = new QVBoxLayout(this);
    stack->setSpacing(0);
    stack->setContentsMargins(12, 0, 12, 0);
    stack->addStretch();
    stack->addWidget(editor_);
    stack->addStretch();
}

platform::desktop::ShortcutRecorder* ChangeShortcutViewController::recorder() const { return editor_->recorder(); }

// Centred before the window is mapped, so it never shows at the window system's spot first.
void ChangeShortcutViewController::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    if (event->spontaneous() || screen() == nullptr) return;
    QRect frame = frameGeometry();
    frame.moveCenter(screen()->availableGeometry().center());
    move(frame.topLeft());
}

// Only a window that was active gets this, so the one just opened is not closed while the
// tray menu that opened it hands the focus over.
void ChangeShortcutViewController::changeEvent(QEvent* event) {
    QWidget::changeEvent(event);
    if (event->type() == QEvent::ActivationChange && !isActiveWindow() && isVisible()) close();
}

// A recording takes Escape itself, so the window sees it only when nothing is recorded.
void ChangeShortcutViewController::keyPressEvent(QKeyEvent* event) {
    if (event->matches(QKeySequence::Cancel) || event->matches(QKeySequence::Close)) {
        close();
        return;
    }
    QWidget::keyPressEvent(event);
}

}  // namespace corvane::shell
