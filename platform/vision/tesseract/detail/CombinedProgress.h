#pragma once

#include "platform/vision/tesseract/detail/RecognitionMonitor.h"

#include <atomic>
#include <cstddef>
#include <memory>
#include <thread>
#include <vector>

namespace platform::vision {

// The progress of one reading shared out over several engines: each part reports its own,
// weighted by its share of the work, and the observer sees the whole, never going back,
// only ever on the thread that started the reading (the parts' own threads just record).
class CombinedProgress {
public:
    CombinedProgress(std::vector<double> weights, ProgressObserver observer);
    CombinedProgress(const CombinedProgress&) = delete;
    CombinedProgress& operator=(const CombinedProgress&) = delete;

    // Records that part `part` is `percent` done; passes the whole on when called on the
    // reading's thread.
    void update(std::size_t part, int percent);
    // Passes the whole on when it has grown. Call on the reading's thread only.
    void report();

    // An observer for one part's monitor.
    ProgressObserver observerFor(std::size_t part);

private:
    int whole() const;

    std::vector<double> weights_;
    double total_ = 0;
    std::unique_ptr<std::atomic<int>[]> percents_;
    ProgressObserver observer_;
    std::thread::id readingThread_;
    int reported_ = -1;
};

}  // namespace platform::vision
