#pragma once

#include "platform/foundation/Error.h"
#include "platform/vision/BarcodeDetector.h"

#include <filesystem>
#include <functional>
#include <vector>

namespace corvane::pipeline {

// The event sound that tells a screen-reader user that codes were copied. It stands where
// the program would otherwise speak "copied": "complete", the sound theme's cue for a task
// that finished, is the nearest the freedesktop names come to a short success chime.
inline constexpr const char* kBarcodesCopiedSound = "complete";

// The handler of a code capture (a ScreenCapturer::RecognitionHandler): looks for QR and bar
// codes in the capture file on a worker, then, on the main thread, delivers what it found
// or reports the failure, and calls `done` there once all of that is over. Main thread.
void readBarcodes(const std::filesystem::path& captureFile, std::function<void()> done);

// The end of a code capture that ran: without a code that carries text, says that no code
// was found and leaves the clipboard alone; otherwise opens the payloads' link when that is
// asked for, copies and speaks the payloads, plays the copied sound while a screen reader
// runs and confirms the copy unless success notifications are off. Main thread.
void deliverBarcodeResults(const std::vector<platform::vision::BarcodeObservation>& observations);

// The end of a code capture whose detection failed; the error itself is not shown. Main
// thread.
void reportBarcodeFailure(const platform::Error& error);

}  // namespace corvane::pipeline
