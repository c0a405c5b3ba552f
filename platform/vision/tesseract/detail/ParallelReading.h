#pragma once

#include "platform/vision/RecognizedTextObservation.h"
#include "platform/vision/tesseract/detail/EnginePool.h"
#include "platform/vision/tesseract/detail/PreparedGeometry.h"
#include "platform/vision/tesseract/detail/RecognitionMonitor.h"

#include <leptonica/allheaders.h>
#include <tesseract/publictypes.h>

#include <cstddef>
#include <functional>
#include <stop_token>
#include <vector>

namespace platform::vision {

class ReadingDeadline;

// What every engine of one shared-out reading works on.
struct SharedPage {
    EnginePool& pool;
    const EngineSettings& engine;  // more engines are leased with these
    PIX* image;                    // the prepared page
    PreparedGeometry geometry;
    bool retriesInvertedLines = true;
    const ReadingDeadline& deadline;
    // Whether an engine the pool does not hold idle is loaded for the reading (worth it
    // when the reading takes much longer than a load) or left out.
    bool loadsEngines = true;
};

// Reads one band of `page` on an engine set up for bands: readBand, unless a test stands
// in another.
using BandReader = std::function<std::vector<RecognizedTextObservation>(
    EnginePool::Engine& engine, const PixelRect& band, RecognitionMonitor& monitor, const SharedPage& page)>;

// Sets `engine` up to read bands of `page` (each band a single block of text).
void setUpForBands(EnginePool::Engine& engine, const SharedPage& page);

// The engine's own reading of a band; gives up like a whole reading does when the engine
// does not finish it (the caller tells a stop from a failure by its own stop token).
std::vector<RecognizedTextObservation> readBand(EnginePool::Engine& engine, const PixelRect& band,
                                                RecognitionMonitor& monitor, const SharedPage& page);

// Reads `bands` (in reading order) on up to `engines` engines at once: `first`'s on the
// calling thread, the others leased from the pool on threads of their own (an engine that
// cannot be loaded, or is not idle when the page loads none, leaves its share to the
// others). Each engine takes the next band not
// yet taken; the lines come back in the bands' order. A stop of `stopToken` stops every
// engine at its next word and ends in platform::CancellationError; otherwise the first
// error any engine ends in stops the others and is the reading's, as readText reports it
// (an engine that threw something of its own is dropped, not given back). The observer
// sees the whole reading's progress, on the calling thread only.
std::vector<RecognizedTextObservation> readBandsInParallel(const SharedPage& page, EnginePool::Lease& first,
                                                           const std::vector<PixelRect>& bands, std::size_t engines,
                                                           std::stop_token stopToken, const ProgressObserver& observer,
                                                           const BandReader& reader = {});

}  // namespace platform::vision
