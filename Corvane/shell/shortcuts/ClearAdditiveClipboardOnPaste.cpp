#include "Corvane/shell/shortcuts/ClearAdditiveClipboardOnPaste.h"

#include "Corvane/pipeline/settings/SettingsKeys.h"
#include "platform/desktop/Desktop.h"
#include "platform/desktop/Pasteboard.h"
#include "platform/hotkeys/Shortcut.h"

namespace corvane::shell {

void clearAdditiveClipboardOnPaste(const platform::hotkeys::KeyDownEvent& event, bool trusted) {
    using pipeline::SettingsKeys;
    if (!SettingsKeys::isAdditativeClipboardClearHistoryEnabled().value()) return;
    if (!trusted) return;
    if (!SettingsKeys::keepHistoryKey().value()) return;
    if ((event.modifiers & platform::hotkeys::Shortcut::control) == 0) return;
    if (event.characters != "v") return;
    // Anything written to the clipboard since the additive text moved the count on: what is
    // pasted then is not the accumulated text.
    if (SettingsKeys::lastPasteboardChangeCount().value() !=
        platform::desktop::Desktop::services().pasteboard->changeCount()) {
        return;
    }
    SettingsKeys::reset(SettingsKeys::clipboardKey());
}

void installPasteMonitor(platform::hotkeys::KeyDownMonitor& monitor) {
    monitor.addKeyDownMonitor([&monitor](const platform::hotkeys::KeyDownEvent& event) {
        clearAdditiveClipboardOnPaste(event, monitor.isTrusted());
    });
}

}  // namespace corvane::shell
