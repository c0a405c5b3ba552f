#pragma once

#include "Corvane/pipeline/layout/TextAnalyzer.h"
#include "TextRecognitionSupport/recovery/RecognitionDiagnostics.h"
#include "platform/foundation/Error.h"

#include <cstdint>
#include <optional>
#include <span>
#include <stop_token>
#include <string>
#include <vector>

namespace corvane::pipeline::TextRecognition {

using ImageData = std::vector<std::uint8_t>;

// What the image analyzer made of an image after the text requests failed: a text with its
// record, or the error to show (the text requests' own, with the analyzer's attempt added).
struct FallbackReading {
    std::string text;
    std::optional<RecognitionDiagnostics> diagnostics;
    platform::ErrorPtr error;
};

// One user reading through the execution gate: the text laid out with or without its line
// breaks, none when nothing was recognized. Blocks: call it from a worker; it hops to the
// main thread for the route text, the cache copy and the record. Throws the reading's
// failure, a cancellation, or the error of a failed wait at the gate. `priorError` is the
// failure of a reading tried first by the image analyzer, or null.
std::optional<std::string> recognizeUserImage(const ImageData& imageData, bool keepLineBreaks,
                                              const platform::ErrorPtr& priorError, const std::stop_token& stopToken);

// recognizeUserImage, then on the main thread: the text delivered, the no-text handling, or
// the failure alert. Never throws. Worker thread.
void recognizeAndDeliver(const ImageData& imageData, bool keepLineBreaks, const platform::ErrorPtr& priorError,
                         const std::stop_token& stopToken);

// The end of a reading, from its worker: on the main thread, deliverRecognizedText when the
// text holds anything but blanks (a clipboard full of spaces helps nobody), else
// handleNoTextDetected.
void deliverOrSayNoText(const std::optional<std::string>& text);

// The image analyzer's try after the text requests failed with `visionError`. Worker
// thread, holding the gate.
FallbackReading recognizeWithVisionKitFallback(const ImageData& imageData, bool keepLineBreaks,
                                               const platform::Error& visionError, const std::stop_token& stopToken);

// The laid-out text with line breaks, or the joined one.
std::string layoutRecognizedLines(const TextAnalyzer& analyzer, bool keepLineBreaks);

// The key two language identifiers are matched by: language code and script, lower-cased,
// "zh-Hans" → "zh-hans", "en-US" → "en-".
std::string normalizedLanguageIdentifier(const std::string& identifier);

// Whether a transcript holds anything but white space.
bool hasVisibleText(const std::string& text);

}  // namespace corvane::pipeline::TextRecognition
