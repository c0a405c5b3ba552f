#pragma once

#include "platform/vision/NormalizedRect.h"
#include "platform/vision/RecognizedTextObservation.h"
#include "platform/vision/tesseract/detail/EngineSettings.h"
#include "platform/vision/tesseract/detail/ParallelReading.h"
#include "platform/vision/tesseract/detail/ReadingDeadline.h"
#include "platform/vision/tesseract/detail/RecognitionMonitor.h"
#include "platform/vision/tesseract/detail/ScreenTextPreparation.h"

#include <tesseract/publictypes.h>

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <span>
#include <stop_token>
#include <vector>

namespace platform::vision {

class EnginePool;

// The outlines of ink (pageOutlines, about 1.2 per character of screen text) from which
// a capture loads the engines it shares its lines with, when the pool lacks them: loading
// one takes 0.1 to 0.2 s, which the reading of about 20 lines of 80 characters at 13 px
// (2,000 outlines) earns back on 8 cores. Smaller captures share out only over engines
// that wait idle, in bands of two lines: a capture of 4 to 6 short lines then takes 0.4
// to 0.7 of its time on one engine.
inline constexpr std::int64_t kEngineLoadingOutlines = 2000;
// The most outlines of ink (pageOutlines) a page may hold and still be laid out. Nothing
// stops the layout once it has started, and past a few screens of text its time outgrows
// any estimate made before it: finding paragraphs walks the page's words from its start
// for each line, so a page of many columns of text (many lines, many words) takes far longer
// than a screen of long lines with as many outlines. A page of more is given up before its
// layout, as a reading out of time. Measured on one engine (8 cores under a load of about
// 40): pages tiled with 13 px text in blocks 800 px wide took 63 s to lay out at 78,000
// outlines and 258 s at 155,000; one of 622,000 ran for more than 20 minutes. Every 4K
// screen of text stays below the bound; a full 7680 x 4320 screen of 13 px text (373,000)
// does not.
inline constexpr std::int64_t kLayoutOutlines = 200'000;
// The most engines one capture is read on. Each engine reading holds about 18 MB; beyond
// eight the layout, which runs on one, is most of what is left of the time.
inline constexpr std::size_t kMaximumReadingEngines = 8;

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
    // The most outlines of ink a page may hold to be laid out; a page of more gives up
    // before its layout, as a reading out of time.
    std::int64_t layoutOutlines = kLayoutOutlines;
    // A capture read with the automatic layout is laid out once and its lines read on
    // several engines at once: at most `maximumEngines`, one per core the process may run
    // on (the calling thread's engine among them), no more than there are bands of lines.
    // One with at least this many outlines of ink (pageOutlines of the engine's
    // black-and-white page) loads the engines the pool lacks for itself; a smaller one
    // reads on those that wait idle and has the pool load the rest behind it. Sparse text
    // stays on one engine.
    std::int64_t loadsEnginesFromOutlines = kEngineLoadingOutlines;
    std::size_t maximumEngines = kMaximumReadingEngines;
};

// Reads the text lines of encoded image data with an engine of `pool`. Blocks. Throws
// platform::CancellationError when `stopToken` is stopped before or while it reads,
// otherwise the errors of image preparation and engine loading, VNErrorOperationFailed
// when the engine gives up (also when the reading reaches its deadline, or would reach it
// while laying the page out, or the page holds more ink than may be laid out),
// VNErrorOutOfMemory, and VNErrorInternalError for anything
// else the engine throws (its engine is then dropped, not reused). A large capture read
// on several engines gives the same lines in the same order, fails as soon as any of its
// engines fails, and stops all of them when stopped; the observer sees its progress as a
// whole, on the calling thread.
std::vector<RecognizedTextObservation> readText(EnginePool& pool, std::span<const std::uint8_t> imageData,
                                                const ReadingSettings& settings, std::stop_token stopToken,
                                                const ProgressObserver& observer = {});

// The same, reading the bands of a shared-out capture with `readBand` (tests stand in one
// that fails).
std::vector<RecognizedTextObservation> readText(EnginePool& pool, std::span<const std::uint8_t> imageData,
                                                const ReadingSettings& settings, std::stop_token stopToken,
                                                const ProgressObserver& observer, const BandReader& readBand);

}  // namespace platform::vision
