#pragma once

#include <QWidget>

#include "platform/desktop/ShortcutRecorder.h"

namespace platform::hotkeys {
class HotkeyCenter;
}

namespace corvane::shell {

class ShortcutEditor;

// The small window the menu opens to change the capture shortcut: one recorder for
// keyboardShortcut, in a window of 300 × 100 that cannot be resized or minimized and opens
// centred on its screen. It is its own window; a new one is made for every request, and
// whoever opens it closes it. `hotkeys` must outlive it. Main thread.
class ChangeShortcutViewController final : public QWidget {
    Q_OBJECT

public:
    ChangeShortcutViewController(platform::hotkeys::HotkeyCenter& hotkeys,
                                 platform::desktop::ShortcutRecorder::Services services, QWidget* parent = nullptr);

    platform::desktop::ShortcutRecorder* recorder() const;

protected:
    void showEvent(QShowEvent* event) override;

private:
    ShortcutEditor* editor_;
};

}  // namespace corvane::shell
