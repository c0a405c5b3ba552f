#pragma once

#include "platform/hotkeys/KeyDownMonitor.h"

namespace corvane::shell {

// Empties the additive clipboard when `event` is the user pasting it elsewhere: only with
// the feature on, the program trusted to watch keys, the additive clipboard on, Control held
// (other modifiers not looked at), the characters exactly "v", and the clipboard unchanged
// since the additive text was put there. Nothing is shown or spoken, and the clipboard keeps
// its content. Main thread.
void clearAdditiveClipboardOnPaste(const platform::hotkeys::KeyDownEvent& event, bool trusted);

// Adds a key-down monitor that runs clearAdditiveClipboardOnPaste. Called at start-up when
// the program is trusted, and by the General pane once the user turned the feature on; a
// monitor is never removed, and each one added runs.
void installPasteMonitor(platform::hotkeys::KeyDownMonitor& monitor);

}  // namespace corvane::shell
