#pragma once

#include <memory>

#include "Corvane/shell/preferences/PreferencePane.h"
#include "platform/desktop/ShortcutRecorder.h"

namespace Ui {
class ShortcutPreferenceViewController;
}

namespace platform::hotkeys {
class HotkeyCenter;
}

namespace corvane::shell {

// The Shortcuts pane: a recorder for each of the twelve global shortcuts, in a grid of the
// shortcuts that act anywhere and those that act only while an area is being selected. Each
// recorder edits its shortcut through the global-hotkey component and shows why a stored
// combination does nothing. `services` are the desktop's notation and keyboard layout, and
// who outside the program holds a combination (may be empty). `hotkeys` must outlive the
// pane. Main thread.
class ShortcutPreferenceViewController final : public PreferencePane {
    Q_OBJECT

public:
    ShortcutPreferenceViewController(platform::hotkeys::HotkeyCenter& hotkeys,
                                     platform::desktop::ShortcutRecorder::Services services, QWidget* parent = nullptr);
    ~ShortcutPreferenceViewController() override;

    QString preferencePaneIdentifier() const override;
    QString preferencePaneTitle() const override;
    QIcon toolbarItemIcon() const override;

private:
    std::unique_ptr<::Ui::ShortcutPreferenceViewController> ui_;
};

}  // namespace corvane::shell
