/*
 * Connects the global shortcuts to their actions. registerShortcuts stores the hotkeys, the
 * bar-code handler and the screenshot tool in one shared object, then registers the handlers; the
 * actions take no arguments and read that object when they run. The capture actions differ in
 * handler and request and all end in startCapture, which makes a new capturer for each call. The
 * remaining actions work on the settings or the speech synthesizer and need no capturer.
 */
#include "Corvane/shell/shortcuts/MainLogic.h"

#include "Corvane/pipeline/delivery/Clipboard.h"
#include "Corvane/pipeline/feedback/ShowHUD.h"
#include "Corvane/pipeline/feedback/VoiceOverAnnouncer.h"
#include "Corvane/pipeline/recognition/RecognizeCapturedText.h"
#include "Corvane/pipeline/settings/SettingsKeys.h"
#include "Corvane/pipeline/settings/ShortcutNames.h"
#include "Corvane/shell/shortcuts/Toggles.h"
#include "TextRecognitionSupport/CaptureActivity.h"
#include "platform/desktop/SpeechSynthesizer.h"
#include "platform/hotkeys/GlobalHotkeys.h"

#include <array>
#include <functional>
#include <utility>

namespace corvane::shell::MainLogic {
namespace {

using platform::hotkeys::Shortcut;
using pipeline::SettingsKeys;
namespace Names = pipeline::ShortcutNames;

// What the actions need from start-up; they take no arguments, as the component calls them.
struct Captures {
    // Not owned. Null means that registerShortcuts has not run, which startCapture checks.
    platform::hotkeys::GlobalHotkeys* hotkeys = nullptr;
    RecognitionHandler readBarcodes;
    std::filesystem::path screenshotTool;
};

Captures& captures() {
    static Captures registered;
    return registered;
}

const RecognitionHandler& textHandler() {
    static const RecognitionHandler handler = pipeline::recognizeCapturedText;
    return handler;
}

// The span covers just the local parameter, a list of one name that ends with this call.
void disable(platform::hotkeys::GlobalHotkeys& hotkeys, platform::hotkeys::ShortcutName name) {
    hotkeys.disable(std::span(&name, 1));
}

}  // namespace

void registerShortcuts(platform::hotkeys::GlobalHotkeys& hotkeys, RecognitionHandler readBarcodes,
                       std::filesystem::path screenshotTool) {
    // Filled before the first handler is registered, so an action set off by a shortcut finds its
    // values. Both by-value parameters are moved from here and must not be used further down.
    captures() = {&hotkeys, std::move(readBarcodes), std::move(screenshotTool)};
    hotkeys.setDefaultShortcut(Names::textToSpeechShortcut, Shortcut{XKB_KEY_s, Shortcut::control});
    hotkeys.setDefaultShortcut(Names::keepLineBrakesShortcut, Shortcut{XKB_KEY_l, Shortcut::control});
    hotkeys.setDefaultShortcut(Names::keepHistoryShortcut, Shortcut{XKB_KEY_h, Shortcut::control});
    hotkeys.setDefaultShortcut(Names::keyboardShortcut, Shortcut{XKB_KEY_2, Shortcut::control | Shortcut::shift});
    pipeline::forEachCaptureModeShortcut([&](std::span<const platform::hotkeys::ShortcutName> names) {
        hotkeys.disable(names);
    });
    registerCaptureModeShortcutHandlers(hotkeys);

    const std::array<std::pair<platform::hotkeys::ShortcutName, void (*)()>, 9> keyUp{{
        {Names::keyboardShortcut, captureText},
        {Names::stopSpeakingShortcut, stopSpeaking},
        {Names::barcodeShortcut, readBarcode},
        {Names::capturePreviousAreaTextSnortcut, capturePreviousArea},
        {Names::captureTextWithoutLineBreaksShortcut, captureWithoutLineBreaks},
        {Names::captureTextWithLineBreaksShortcut, captureWithLineBreaks},
        {Names::toggleAdditiveClipboardShortcut, toggleAdditiveClipboard},
        {Names::clearAdditiveClipboardHistory, clearAdditiveClipboard},
        {Names::captureWithTextToSpeechShortcut, captureWithTextToSpeech},
    }};
    for (const auto& [name, action] : keyUp) hotkeys.onKeyUp(name, action);
}

// For each name the disable follows the handler, so the name ends switched off even if adding a
// handler switches it on.
void registerCaptureModeShortcutHandlers(platform::hotkeys::GlobalHotkeys& hotkeys) {
    hotkeys.onKeyDown(Names::textToSpeechShortcut, TextToSpeech::toggle);
    disable(hotkeys, Names::textToSpeechShortcut);
    hotkeys.onKeyDown(Names::keepLineBrakesShortcut, KeepLineBreaks::toggle);
    disable(hotkeys, Names::keepLineBrakesShortcut);
    hotkeys.onKeyDown(Names::keepHistoryShortcut, KeepHistory::toggle);
    disable(hotkeys, Names::keepHistoryShortcut);
}

void startCapture(const RecognitionHandler& handler, const CaptureRequest& request) {
    auto& registered = captures();
    if (registered.hotkeys == nullptr) return;
    auto capturer = pipeline::ScreenCapturer::make(*registered.hotkeys, registered.screenshotTool);
    // An empty handler leaves the capturer with the one it was made with.
    if (handler) capturer->recognitionHandler = handler;
    capturer->capture(request);
}

// The request leaves previousArea and lineBreaks at their defaults. The two line-break variants
// below name their choice in the request instead, so they leave the stored setting as it is.
void captureText() { startCapture(textHandler(), {.showsProgress = true}); }
void readBarcode() { startCapture(captures().readBarcodes, {.showsProgress = false}); }
void capturePreviousArea() { startCapture(textHandler(), {.previousArea = true, .showsProgress = true}); }
void captureWithoutLineBreaks() { startCapture(textHandler(), {.lineBreaks = false, .showsProgress = true}); }
void captureWithLineBreaks() { startCapture(textHandler(), {.lineBreaks = true, .showsProgress = true}); }

// The line-break choice is fixed here, at the release of the shortcut: a Ctrl+L during the
// selection changes the setting but not this capture.
void captureWithTextToSpeech() {
    // This check has to come before the flag is set. startCapture would refuse a second capture
    // anyway, but by then the flag would be on while the first one is still running.
    if (CaptureActivity::shared().isBusy()) return;
    SettingsKeys::isTriggeredWithTexttoSpeechShortcut().set(true);
    startCapture(textHandler(), {.lineBreaks = SettingsKeys::lineSettings().value(), .showsProgress = true});
}

void stopSpeaking() {
    // The synthesizer may be null, and then there is nothing to stop.
    if (pipeline::speechSynthesizer && pipeline::speechSynthesizer->isSpeaking()) {
        pipeline::speechSynthesizer->stopSpeaking();
    }
}

void toggleAdditiveClipboard() {
    const auto& key = SettingsKeys::keepHistoryKey();
    key.set(!key.value());
    // Reports the value read back after the write, so the message tells what the setting now
    // holds: from true it goes to false and shows "OFF".
    KeepHistory::report(key.value());
}

void clearAdditiveClipboard() {
    SettingsKeys::reset(SettingsKeys::clipboardKey());
    // The setting silences only the HUD; the spoken announcement below is made in both cases.
    if (!SettingsKeys::disableSuccessNotifications().value()) {
        pipeline::showHUD(QStringLiteral("Clipboard Cleared"), QStringLiteral("🗑"), 180);
    }
    pipeline::announceForVoiceOver(QStringLiteral("Additive Clipboard Cleared"));
}

}  // namespace corvane::shell::MainLogic
