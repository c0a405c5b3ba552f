#pragma once

#include "platform/vision/NormalizedRect.h"
#include "platform/vision/RecognizedTextObservation.h"
#include "platform/vision/tesseract/EngineSettings.h"
#include "platform/vision/tesseract/ReadingDeadline.h"
#include "platform/vision/tesseract/RecognitionMonitor.h"
#include "platform/vision/tesseract/ScreenTextPreparation.h"

#include <tesseract/publictypes.h>

#include <chrono>
#include <cstdint>
#include <span>
#include <stop_token>
#include <vector>

namespace platform::vision {

class EnginePool;

// Everything one reading is set up with. The engine settings pick (or load) the engine;
// the rest is applied to it for this reading alone.
struct ReadingSettings {
    EngineSettings engine;
    tesseract::PageSegMode pageSegmentation = tesseract::PSM_AUTO;
    PreparationSettings preparation;
    // Whether the engine reads a line inverted again when it reads it poorly (the image
    // is inverted already when it is mostly dark; this catches dark bars in light ones).
    bool retriesInvertedLines = true;
    NormalizedRect regionOfInterest = NormalizedRect::full();
    // How long the reading may take before it gives up.
    std::chrono::milliseconds deadline = kReadingDeadline;
};

// Reads the text lines of encoded image data with an engine of `pool`. Blocks. Throws
// platform::CancellationError when `stopToken` is stopped before or while it reads,
// otherwise the errors of image preparation and engine loading, VNErrorOperationFailed
// when the engine gives up (also when the reading reaches its deadline, or would reach it
// while laying the page out), VNErrorOutOfMemory, and VNErrorInternalError for anything
// else the engine throws (its engine is then dropped, not reused).
std::vector<RecognizedTextObservation> readText(EnginePool& pool, std::span<const std::uint8_t> imageData,
                                                const ReadingSettings& settings, std::stop_token stopToken,
                                                const ProgressObserver& observer = {});

}  // namespace platform::vision
