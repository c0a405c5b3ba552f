#pragma once

#include <QWidget>

#include "platform/desktop/ShortcutRecorder.h"

namespace platform::hotkeys {
class HotkeyCenter;
}

namespace corvane::shell {

class ShortcutEditor;

// The small window the menu opens to change the capture shortcut: one recorder for
// keyboardShortcut, in a window of 300 × 100 that cannot be resized or minimized, opens
// centred on its screen and stays above other windows while shown. It closes as soon as it
// stops being the active window (the user clicked elsewhere), so it never lingers behind
// them, and Escape closes it unless it ends a recording. It is its own window; a new one is
// made for every request. `hotkeys` must outlive it. Main thread.
class ChangeShortcutViewController final : public QWidget {
    Q_OBJECT

public:
    ChangeShortcutViewController(platform::hotkeys::HotkeyCenter& hotkeys,
                                 platform::desktop::ShortcutRecorder::Services services, QWidget* parent = nullptr);

    platform::desktop::ShortcutRecorder* recorder() const;

protected:
    void showEvent(QShowEvent* event) override;
    void changeEvent(QEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    ShortcutEditor* editor_;
};

}  // namespace corvane::shell
