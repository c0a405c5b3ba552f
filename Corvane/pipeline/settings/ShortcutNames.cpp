/*
 * Switches the capture-mode shortcuts on or off by handing the hotkey component one name at a
 * time.
 */
#include "Corvane/pipeline/settings/ShortcutNames.h"

namespace corvane::pipeline {

void forEachCaptureModeShortcut(const std::function<void(std::span<const platform::hotkeys::ShortcutName>)>& operation) {
    // Taken by reference, so the span points into the constant array and not at a loop copy.
    for (const auto& name : captureModeShortcuts) operation(std::span(&name, 1));
}

void setCaptureModeShortcutsEnabled(platform::hotkeys::GlobalHotkeys& hotkeys, bool enabled) {
    forEachCaptureModeShortcut([&](std::span<const platform::hotkeys::ShortcutName> names) {
        if (enabled) {
            hotkeys.enable(names);
        } else {
            hotkeys.disable(names);
        }
    });
}

}  // namespace corvane::pipeline
