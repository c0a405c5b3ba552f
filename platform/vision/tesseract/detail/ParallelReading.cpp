#include "platform/vision/tesseract/detail/ParallelReading.h"

#include "platform/foundation/CancellationError.h"
#include "platform/vision/VNError.h"
#include "platform/vision/tesseract/detail/ClearedAfterwards.h"
#include "platform/vision/tesseract/detail/CombinedProgress.h"
#include "platform/vision/tesseract/detail/EngineFailure.h"
#include "platform/vision/tesseract/detail/EngineThread.h"
#include "platform/vision/tesseract/detail/ReadingDeadline.h"
#include "platform/vision/tesseract/detail/EastAsianScripts.h"
#include "platform/vision/tesseract/detail/TextLineReader.h"

#include <tesseract/baseapi.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <exception>
#include <mutex>
#include <optional>
#include <system_error>
#include <thread>

namespace platform::vision {
namespace {

// How often a caller waiting for the other engines passes their progress on.
constexpr auto kProgressInterval = std::chrono::milliseconds(50);

std::vector<double> bandAreas(const std::vector<PixelRect>& bands) {
    std::vector<double> areas;
    areas.reserve(bands.size());
    for (const auto& band : bands) {
        areas.push_back(static_cast<double>(band.right - band.left) * static_cast<double>(band.bottom - band.top));
    }
    return areas;
}

struct RequestStop {
    std::stop_source* source;
    void operator()() const noexcept { source->request_stop(); }
};

// The bands of one reading, handed out one at a time to whichever engine is free, and
// what became of them.
class BandWork {
public:
    BandWork(const SharedPage& page, const std::vector<PixelRect>& bands, const BandReader& reader,
             const std::stop_token& callerStop, const ProgressObserver& observer)
        : page_(page),
          bands_(bands),
          reader_(reader),
          relay_(callerStop, RequestStop{&stop_}),
          lines_(bands.size()),
          progress_(bandAreas(bands), observer) {}

    // Reads bands on the lease's engine until none are left or the reading stops.
    void readOn(EnginePool::Lease& lease) {
        try {
            const ClearedAfterwards cleared(lease.engine());
            setUpForBands(lease.engine(), page_);
            while (const auto band = nextBand()) readBandOn(lease.engine(), *band);
        } catch (...) {
            try {
                rethrowEngineFailure(lease);
            } catch (...) {
                fail(std::current_exception());
            }
        }
    }

    // A worker thread's whole part: an engine of its own, then bands.
    void readOnLeasedEngine() {
        keepEngineOnThisThread();
        std::optional<EnginePool::Lease> lease;
        try {
            if (stop_.stop_requested()) {
                // the reading is over before this engine started
            } else if (page_.loadsEngines) {
                lease.emplace(page_.pool.acquire(page_.engine));
            } else if (auto idle = page_.pool.tryAcquire(page_.engine)) {
                lease.emplace(std::move(*idle));
            }
        } catch (...) {
            // The engine this reading started on loaded with the same settings: whatever
            // kept this one from loading, the others read its share.
        }
        if (lease) readOn(*lease);
        const std::lock_guard lock(mutex_);
        ++finishedWorkers_;
        finished_.notify_all();
    }

    // Waits for `workers` threads to finish, passing their progress on meanwhile.
    void waitFor(std::size_t workers) {
        std::unique_lock lock(mutex_);
        while (finishedWorkers_ < workers) {
            finished_.wait_for(lock, kProgressInterval);
            lock.unlock();
            progress_.report();
            lock.lock();
        }
    }

    std::vector<RecognizedTextObservation> lines(const std::stop_token& callerStop) {
        checkCancellation(callerStop);
        if (failure_) std::rethrow_exception(failure_);
        std::vector<RecognizedTextObservation> all;
        for (auto& band : lines_) all.insert(all.end(), std::make_move_iterator(band.begin()),
                                             std::make_move_iterator(band.end()));
        return all;
    }

private:
    std::optional<std::size_t> nextBand() {
        if (stop_.stop_requested()) return std::nullopt;
        const std::size_t band = next_.fetch_add(1);
        if (band >= bands_.size()) return std::nullopt;
        return band;
    }

    void readBandOn(EnginePool::Engine& engine, std::size_t band) {
        page_.deadline.check();
        RecognitionMonitor monitor(stop_.get_token(), progress_.observerFor(band), page_.deadline);
        const auto& rect = bands_[band];
        auto found = reader_ ? reader_(engine, rect, monitor, page_) : readBand(engine, rect, monitor, page_);
        // A band stopped half way holds only part of its lines; the reading ends anyway.
        if (!stop_.stop_requested()) lines_[band] = std::move(found);
    }

    void fail(std::exception_ptr failure) {
        {
            const std::lock_guard lock(mutex_);
            if (!failure_) failure_ = std::move(failure);
        }
        stop_.request_stop();
    }

    const SharedPage& page_;
    const std::vector<PixelRect>& bands_;
    const BandReader& reader_;
    std::stop_source stop_;
    std::stop_callback<RequestStop> relay_;
    std::vector<std::vector<RecognizedTextObservation>> lines_;
    std::atomic<std::size_t> next_ = 0;
    CombinedProgress progress_;
    std::mutex mutex_;
    std::condition_variable finished_;
    std::size_t finishedWorkers_ = 0;
    std::exception_ptr failure_;
};

PixelRect clipped(const PixelRect& band, PIX* image) {
    const int width = static_cast<int>(pixGetWidth(image));
    const int height = static_cast<int>(pixGetHeight(image));
    return {std::clamp(band.left, 0, width), std::clamp(band.top, 0, height), std::clamp(band.right, 0, width),
            std::clamp(band.bottom, 0, height)};
}

}  // namespace

// The settings of a whole-page reading, but for the segmentation: a band is one block of
// the page's layout, or a run of its lines.
void setUpForBands(EnginePool::Engine& engine, const SharedPage& page) {
    engine.SetPageSegMode(tesseract::PSM_SINGLE_BLOCK);
    engine.SetVariable("tessedit_do_invert", page.retriesInvertedLines ? "1" : "0");
    engine.SetVariable("paragraph_text_based", "0");
    setUpLayoutForScripts(engine, page.engine);
    engine.SetImage(page.image);
}

std::vector<RecognizedTextObservation> readBand(EnginePool::Engine& engine, const PixelRect& band,
                                                RecognitionMonitor& monitor, const SharedPage& page) {
    const PixelRect rect = clipped(band, page.image);
    if (rect.right <= rect.left || rect.bottom <= rect.top) return {};
    engine.SetRectangle(rect.left, rect.top, rect.right - rect.left, rect.bottom - rect.top);
    if (engine.Recognize(monitor.monitor()) != 0) {
        if (monitor.stopRequested()) return {};
        if (monitor.deadlinePassed()) page.deadline.giveUp();
        throwVNError(VNErrorOperationFailed, "Text recognition did not complete");
    }
    FirstModelWords firstModel(page.pool, page.engine);
    return readTextLines(engine, page.geometry, firstModel);
}

std::vector<RecognizedTextObservation> readBandsInParallel(const SharedPage& page, EnginePool::Lease& first,
                                                           const std::vector<PixelRect>& bands, std::size_t engines,
                                                           std::stop_token stopToken, const ProgressObserver& observer,
                                                           const BandReader& reader) {
    BandWork work(page, bands, reader, stopToken, observer);
    std::size_t started = 0;
    {
        std::vector<std::jthread> workers;
        workers.reserve(engines);
        for (; started + 1 < engines; ++started) {
            try {
                workers.emplace_back([&work] { work.readOnLeasedEngine(); });
            } catch (const std::system_error&) {
                break;  // no more threads: the engines that run read it all
            }
        }
        work.readOn(first);
        work.waitFor(started);
    }
    return work.lines(stopToken);
}

}  // namespace platform::vision
