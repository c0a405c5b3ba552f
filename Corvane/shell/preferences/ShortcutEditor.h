#pragma once

#include <QCoreApplication>
#include <QWidget>
#include <memory>
#include <optional>

#include "Corvane/shell/preferences/ShortcutLabels.h"
#include "platform/desktop/ShortcutRecorder.h"

class QLabel;

namespace platform::hotkeys {
class HotkeyCenter;
}

namespace corvane::shell {

// A recorder bound to one global shortcut of the component, with a note under it. It shows
// the stored combination, and follows every change of it, whichever view made it (the pane
// stays open while the change-shortcut window changes the capture shortcut, and its clear
// button must remove what the user sees); what the user records or clears goes to the component,
// which stores it and takes the keys. It refuses a combination another of the program's
// shortcuts has, or that the given services say is taken. While it records, the program's
// global shortcuts are off, so the keys reach it. The note says why the stored combination
// does nothing (another program holds it, say). `hotkeys` must outlive it. Main thread.
class ShortcutEditor final : public QWidget {
    Q_DECLARE_TR_FUNCTIONS(corvane::shell::ShortcutEditor)

public:
    using Services = platform::desktop::ShortcutRecorder::Services;

    // `services.takenBy` answers for combinations held outside the program; it may be empty.
    ShortcutEditor(platform::hotkeys::HotkeyCenter& hotkeys, const LabelledShortcut& shortcut, Services services,
                   QWidget* parent = nullptr);
    ~ShortcutEditor() override;
    ShortcutEditor(const ShortcutEditor&) = delete;
    ShortcutEditor& operator=(const ShortcutEditor&) = delete;

    platform::desktop::ShortcutRecorder* recorder() const { return recorder_; }
    // Why the stored combination does nothing; empty when it acts, or when there is none.
    QString note() const;
    // Shows the stored combination (unless the user is recording one) and the note.
    void refresh();

protected:
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;

private:
    std::optional<QString> takenBy(const platform::hotkeys::Shortcut& shortcut) const;
    void store(std::optional<platform::hotkeys::Shortcut> shortcut);
    void setRecording(bool recording);
    void showNote();

    platform::hotkeys::HotkeyCenter& hotkeys_;
    platform::hotkeys::ShortcutName name_;
    Services services_;
    platform::desktop::ShortcutRecorder* recorder_;
    QLabel* note_;
    std::shared_ptr<const void> observation_;
    bool pausing_ = false;
};

}  // namespace corvane::shell
