#pragma once

// moc cannot read the standard library's concepts, which the comparison of Shortcut brings.
#ifndef Q_MOC_RUN
#include "platform/desktop/KeyEventShortcut.h"
#include "platform/hotkeys/Shortcut.h"
#endif

#include <QWidget>

#include <functional>
#include <optional>

class QKeyEvent;
class QLabel;
class QPushButton;
class QToolButton;

namespace platform::desktop {

// Records the key combination of one global shortcut: a click (or Space, Return or Enter on
// the focused field) starts recording, the next combination typed becomes the shortcut,
// Escape alone cancels, the clear button removes it. It shows the combination in the
// desktop's notation ("Ctrl+Shift+2"). It refuses, and says why, a combination without a
// modifier other than Shift (a function key alone is fine) and one that another shortcut or
// program already has. While it records, the program's own global shortcuts
// must be off, or they would take the keys first: recordingChanged says when.
class ShortcutRecorder final : public QWidget {
    Q_OBJECT

public:
    using Shortcut = hotkeys::Shortcut;

    struct Services {
        // The combination in the desktop's notation.
        std::function<QString(const Shortcut&)> describe;
        // Who has the combination already (another shortcut, another program), none when it
        // is free.
        std::function<std::optional<QString>(const Shortcut&)> takenBy;
        // The keysym a key gives without modifiers. Optional: without it, or when it knows no
        // answer, the event's own key is used.
        BaseKeysym baseKeysym;
    };

    explicit ShortcutRecorder(Services services, QWidget* parent = nullptr);

    std::optional<Shortcut> shortcut() const { return shortcut_; }
    // Shows `shortcut` without telling anyone (the stored one, when the pane opens).
    void setShortcut(std::optional<Shortcut> shortcut);

    bool isRecording() const { return recording_; }
    // Why the last combination typed was refused; empty after one was accepted.
    QString refusal() const;

    // The combination a key event stands for: none for a modifier key alone.
    std::optional<Shortcut> shortcutFor(const QKeyEvent& event) const;

public slots:
    void startRecording();
    void stopRecording();
    void clear();

signals:
    // The user set or cleared the combination.
    void shortcutChanged(std::optional<platform::hotkeys::Shortcut> shortcut);
    void recordingChanged(bool recording);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void record(const QKeyEvent& event);
    void refuse(const QString& reason);
    void accept(const Shortcut& shortcut);
    void showState();

    Services services_;
    QPushButton* field_;
    QToolButton* clear_;
    QLabel* message_;
    std::optional<Shortcut> shortcut_;
    bool recording_ = false;
};

}  // namespace platform::desktop
