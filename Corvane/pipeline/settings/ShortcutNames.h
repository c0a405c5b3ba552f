#pragma once

#include "platform/hotkeys/GlobalHotkeys.h"
#include "platform/hotkeys/ShortcutName.h"

#include <array>
#include <functional>
#include <span>

namespace corvane::pipeline {

// The program's twelve global shortcuts. Their strings are the keys of the user's stored
// shortcuts, so they stay exactly as they are, misspellings included.
namespace ShortcutNames {
using platform::hotkeys::ShortcutName;
inline constexpr ShortcutName keyboardShortcut{"keyboardShortcut"};
inline constexpr ShortcutName textToSpeechShortcut{"textToSpeechShortcut"};
inline constexpr ShortcutName keepLineBrakesShortcut{"keepLineBrakesShortcut"};
inline constexpr ShortcutName keepHistoryShortcut{"keepHistoryShortcut"};
inline constexpr ShortcutName stopSpeakingShortcut{"stopSpeakingShortcut"};
inline constexpr ShortcutName barcodeShortcut{"barcodeShortcut"};
inline constexpr ShortcutName capturePreviousAreaTextSnortcut{"capturePreviousAreaTextSnortcut"};
inline constexpr ShortcutName captureTextWithoutLineBreaksShortcut{"captureTextWithoutLineBreaksShortcut"};
inline constexpr ShortcutName captureTextWithLineBreaksShortcut{"captureTextWithLineBreaksShortcut"};
inline constexpr ShortcutName toggleAdditiveClipboardShortcut{"toggleAdditiveClipboardShortcut"};
inline constexpr ShortcutName clearAdditiveClipboardHistory{"clearAdditiveClipboardHistory"};
inline constexpr ShortcutName captureWithTextToSpeechShortcut{"captureWithTextToSpeechShortcut"};
}  // namespace ShortcutNames

// The shortcuts that flip a setting of the capture in progress. They are live only while
// the user selects an area, and always taken in this order.
inline constexpr std::array<platform::hotkeys::ShortcutName, 3> captureModeShortcuts{
    ShortcutNames::textToSpeechShortcut, ShortcutNames::keepLineBrakesShortcut, ShortcutNames::keepHistoryShortcut};

// Calls `operation` (the hotkey component's enable or disable) once per capture-mode
// shortcut, in order, each time with a list of that one name.
void forEachCaptureModeShortcut(const std::function<void(std::span<const platform::hotkeys::ShortcutName>)>& operation);

// Switches the capture-mode shortcuts on (while a selection runs) or off. Main thread only.
void setCaptureModeShortcutsEnabled(platform::hotkeys::GlobalHotkeys& hotkeys, bool enabled);

}  // namespace corvane::pipeline
