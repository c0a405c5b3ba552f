#pragma once

#include <QCoreApplication>
#include <QKeyEvent>
#include <QPushButton>
#include <string>

#include "Corvane/shell/preferences/ShortcutEditor.h"
#include "platform/desktop/ShortcutRecorder.h"
#include "platform/hotkeys/ShortcutText.h"
#include "tests/support/ShellFixture.h"

namespace corvane::test {

using platform::hotkeys::Shortcut;

// The user types a combination into `recorder`, which records it when it is recording.
inline void typeShortcut(platform::desktop::ShortcutRecorder& recorder, const Shortcut& shortcut) {
    Qt::KeyboardModifiers modifiers;
    if (shortcut.has(Shortcut::control)) modifiers |= Qt::ControlModifier;
    if (shortcut.has(Shortcut::shift)) modifiers |= Qt::ShiftModifier;
    if (shortcut.has(Shortcut::alt)) modifiers |= Qt::AltModifier;
    if (shortcut.has(Shortcut::super)) modifiers |= Qt::MetaModifier;
    // A letter's Qt key is its capital; the keysym the platform reports is what counts.
    const int key = shortcut.keysym >= XKB_KEY_a && shortcut.keysym <= XKB_KEY_z
                        ? static_cast<int>(shortcut.keysym - XKB_KEY_a) + Qt::Key_A
                        : static_cast<int>(shortcut.keysym);
    QKeyEvent event(QEvent::KeyPress, key, modifiers, 0, shortcut.keysym, 0);
    QCoreApplication::sendEvent(recorder.findChild<QPushButton*>(), &event);
}

// The user clicks `recorder` and types a combination.
inline void recordShortcut(platform::desktop::ShortcutRecorder& recorder, const Shortcut& shortcut) {
    recorder.startRecording();
    typeShortcut(recorder, shortcut);
}

// The program's shortcuts registered as at start-up, for views that edit them.
class ShortcutEditingTest : public ShellTest {
protected:
    using Recorder = platform::desktop::ShortcutRecorder;
    using ShortcutName = platform::hotkeys::ShortcutName;

    ShortcutEditingTest() { registerShortcuts(); }

    // The desktop's notation, and `outside` as who else holds a combination.
    static Recorder::Services services(std::function<std::optional<QString>(const Shortcut&)> outside = {}) {
        return Recorder::Services{
            [](const Shortcut& shortcut) { return QString::fromStdString(platform::hotkeys::displayText(shortcut)); },
            std::move(outside),
            {}};
    }

    static QString noteOf(const Recorder& recorder) {
        return dynamic_cast<const shell::ShortcutEditor&>(*recorder.parentWidget()).note();
    }

    // The text stored for `name`, "<none>" when nothing is.
    std::string stored(ShortcutName name) const {
        return store_->text(platform::hotkeys::HotkeyCenter::storageKey(name)).value_or("<none>");
    }
};

}  // namespace corvane::test
