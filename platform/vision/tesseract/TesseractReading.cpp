#include "platform/vision/tesseract/TesseractReading.h"

#include "platform/foundation/CancellationError.h"
#include "platform/vision/VNError.h"
#include "platform/vision/images/PixPtr.h"
#include "platform/vision/tesseract/EnginePool.h"
#include "platform/vision/tesseract/LayoutEstimate.h"
#include "platform/vision/tesseract/TextLineReader.h"

#include <omp.h>
#include <tesseract/baseapi.h>

#include <new>

namespace platform::vision {
namespace {

// Tesseract spreads each network layer over an OpenMP team that spins while it waits. On
// a busy desktop that made a three-line capture take a minute instead of 80 ms (measured
// on 8 cores at load 28), and it gains little even when idle. The setting belongs to the
// calling thread, so every reading makes it again on its own.
void keepEngineOnThisThread() { omp_set_max_active_levels(0); }

// Clears the engine's image and results whichever way the reading ends, so an engine
// goes back to the pool holding nothing of the capture.
class ClearedAfterwards {
public:
    explicit ClearedAfterwards(tesseract::TessBaseAPI& engine) : engine_(engine) {}
    ~ClearedAfterwards() { engine_.Clear(); }
    ClearedAfterwards(const ClearedAfterwards&) = delete;
    ClearedAfterwards& operator=(const ClearedAfterwards&) = delete;

private:
    tesseract::TessBaseAPI& engine_;
};

void configure(tesseract::TessBaseAPI& engine, const ReadingSettings& settings, PIX* image) {
    engine.SetPageSegMode(settings.pageSegmentation);
    engine.SetVariable("tessedit_do_invert", settings.retriesInvertedLines ? "1" : "0");
    // Tesseract finds paragraphs either from the layout, before the words are read, or from
    // the recognized text afterwards, where no deadline reaches and the time grows with the
    // square of the words: 3 s for a full 1920 x 1080 screen of 13 px text, over 15 minutes
    // for 7680 x 4320. Nothing here uses paragraphs; found early they cost a share of the
    // layout time, which is estimated before it starts.
    engine.SetVariable("paragraph_text_based", "0");
    engine.SetImage(image);
}

// Layout analysis cannot be stopped, so a page it could not lay out in the time left is
// refused before it starts. The black-and-white page is Tesseract's own, kept for the
// layout, so looking at it costs only the counting.
void requireTimeToLayOut(tesseract::TessBaseAPI& engine, const ReadingDeadline& deadline,
                         const std::stop_token& stopToken) {
    const PixPtr binary(engine.GetThresholdedImage());
    if (!binary) return;  // Recognize reports why
    const auto estimate = estimatedLayoutTime(pageOutlines(*binary));
    checkCancellation(stopToken);
    if (estimate >= deadline.remaining()) deadline.giveUpBefore("laying out the image");
}

std::vector<RecognizedTextObservation> recognizePrepared(tesseract::TessBaseAPI& engine, const PreparedImage& prepared,
                                                         const ReadingSettings& settings,
                                                         const ReadingDeadline& deadline,
                                                         const std::stop_token& stopToken,
                                                         const ProgressObserver& observer) {
    const ClearedAfterwards cleared(engine);
    configure(engine, settings, prepared.pix.get());
    requireTimeToLayOut(engine, deadline, stopToken);
    RecognitionMonitor monitor(stopToken, observer, deadline);
    const int status = engine.Recognize(monitor.monitor());
    checkCancellation(stopToken);
    if (status != 0) {
        if (monitor.deadlinePassed()) deadline.giveUp();
        throwVNError(VNErrorOperationFailed, "Text recognition did not complete");
    }
    return readTextLines(engine, prepared.geometry);
}

}  // namespace

std::vector<RecognizedTextObservation> readText(EnginePool& pool, std::span<const std::uint8_t> imageData,
                                                const ReadingSettings& settings, std::stop_token stopToken,
                                                const ProgressObserver& observer) {
    checkCancellation(stopToken);
    const ReadingDeadline deadline(settings.deadline);
    const PreparedImage prepared = prepareScreenText(imageData, settings.regionOfInterest, settings.preparation);
    checkCancellation(stopToken);
    deadline.check();
    keepEngineOnThisThread();
    const auto kernels = KernelSelection::shared().use(settings.engine.kernels);
    auto lease = pool.acquire(settings.engine);
    try {
        return recognizePrepared(lease.engine(), prepared, settings, deadline, stopToken, observer);
    } catch (const Error&) {
        throw;
    } catch (const std::bad_alloc&) {
        lease.discard();
        throwVNError(VNErrorOutOfMemory, "Not enough memory to recognize the text");
    } catch (const std::exception&) {
        lease.discard();
        throwVNError(VNErrorInternalError, "Text recognition failed");
    }
}

}  // namespace platform::vision
