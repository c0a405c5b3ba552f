#pragma once

#include <array>

#include "Corvane/pipeline/settings/ShortcutNames.h"

namespace corvane::shell {

// A global shortcut and what its recorder is called: screen readers read the label, and a
// recorder names the shortcut that already has a combination by it.
struct LabelledShortcut {
    platform::hotkeys::ShortcutName name;
    const char* label;
};

// The twelve global shortcuts in the order the Shortcuts pane makes their recorders. The
// capture-mode and the everyday additive-clipboard toggles share a label: they flip the same
// setting.
inline constexpr std::array<LabelledShortcut, 12> kLabelledShortcuts{{
    {pipeline::ShortcutNames::keyboardShortcut, "Capture Text Shortcut"},
    {pipeline::ShortcutNames::stopSpeakingShortcut, "Stop Speaking Shortcut"},
    {pipeline::ShortcutNames::keepLineBrakesShortcut, "Keep Line Breaks Shortcut"},
    {pipeline::ShortcutNames::keepHistoryShortcut, "Toggle Additive Clipboard Shortcut"},
    {pipeline::ShortcutNames::textToSpeechShortcut, "Toggle Text to Speech Shortcut"},
    {pipeline::ShortcutNames::barcodeShortcut, "Read QR/Barcode Shortcut"},
    {pipeline::ShortcutNames::capturePreviousAreaTextSnortcut, "Capture Last Selection Shortcut"},
    {pipeline::ShortcutNames::captureTextWithoutLineBreaksShortcut, "Capture Without Line Breaks Shortcut"},
    {pipeline::ShortcutNames::captureTextWithLineBreaksShortcut, "Capture With Line Breaks Shortcut"},
    {pipeline::ShortcutNames::toggleAdditiveClipboardShortcut, "Toggle Additive Clipboard Shortcut"},
    {pipeline::ShortcutNames::clearAdditiveClipboardHistory, "Clear Additive Clipboard Shortcut"},
    {pipeline::ShortcutNames::captureWithTextToSpeechShortcut, "Capture With Text to Speech Shortcut"},
}};

}  // namespace corvane::shell
