#pragma once

#include "Corvane/pipeline/capture/ScreenCapturer.h"

#include <filesystem>

namespace platform::hotkeys {
class GlobalHotkeys;
}

namespace corvane::shell {

// What the global shortcuts do: registration at start-up and the actions of the key-up
// shortcuts. Main thread.
namespace MainLogic {

using RecognitionHandler = pipeline::ScreenCapturer::RecognitionHandler;
using CaptureRequest = pipeline::ScreenCapturer::Request;

// Declares the four default combinations (each stored only when the user has none stored),
// switches the capture-mode shortcuts off, registers their key-down toggles and the key-up
// actions of the other nine. `hotkeys` must outlive the program's shortcuts; `readBarcodes`
// is the bar-code capture's handler; `screenshotTool` the program every capture runs.
void registerShortcuts(platform::hotkeys::GlobalHotkeys& hotkeys, RecognitionHandler readBarcodes,
                       std::filesystem::path screenshotTool = pipeline::ScreenCapturer::defaultLaunchPath());

// The capture-mode part of the registration: for each capture-mode name in order, its
// key-down toggle, then the name switched off again.
void registerCaptureModeShortcutHandlers(platform::hotkeys::GlobalHotkeys& hotkeys);

// A new capturer with `handler`, started with `request`: the one entry of every capture the
// shortcuts, the status item and the menu start. Before registerShortcuts it starts nothing;
// a capture already in progress refuses it, silently.
void startCapture(const RecognitionHandler& handler, const CaptureRequest& request);

// The actions of the key-up shortcuts; the status item and the menu run captureText,
// readBarcode and stopSpeaking too.
void captureText();
void readBarcode();
void capturePreviousArea();
void captureWithoutLineBreaks();
void captureWithLineBreaks();
void captureWithTextToSpeech();
void stopSpeaking();
void toggleAdditiveClipboard();
void clearAdditiveClipboard();

}  // namespace MainLogic
}  // namespace corvane::shell
