#pragma once

namespace corvane::shell {

// The capture-mode toggles: each flips its setting, announces the new state and shows it in
// a HUD ("ON" or "OFF" where the emoji goes), whatever "DisableSuccessNotifications" says.
// Main thread.

namespace KeepLineBreaks {
void toggle();  // "LineSettings"
}

namespace KeepHistory {
void toggle();  // "keepHistoryKey", the additive clipboard
// The announcement and HUD of the additive clipboard being `on`.
void report(bool on);
}  // namespace KeepHistory

namespace TextToSpeech {
void toggle();  // "textToSpeech"
}

}  // namespace corvane::shell
