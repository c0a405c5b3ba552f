/*
 * Folds the percentages of weighted parts into one; other threads only store theirs in atomics,
 * which the constructing thread sums when it reports.
 */
#include "platform/vision/tesseract/detail/CombinedProgress.h"

#include <algorithm>
#include <cmath>
#include <numeric>
#include <utility>

namespace platform::vision {

// Members initialise in the header's order, so `total_` sums `weights_` after it has taken the
// vector.
CombinedProgress::CombinedProgress(std::vector<double> weights, ProgressObserver observer)
    : weights_(std::move(weights)),
      total_(std::accumulate(weights_.begin(), weights_.end(), 0.0)),
      percents_(std::make_unique<std::atomic<int>[]>(weights_.size())),
      observer_(std::move(observer)),
      readingThread_(std::this_thread::get_id()) {}

void CombinedProgress::update(std::size_t part, int percent) {
    percents_[part].store(std::clamp(percent, 0, 100), std::memory_order_relaxed);
    if (std::this_thread::get_id() == readingThread_) report();
}

void CombinedProgress::report() {
    if (!observer_) return;
    const int now = whole();
    if (now <= reported_) return;
    // Stored before the call, so an observer that throws isn't called again for the same
    // percentage.
    reported_ = now;
    // Nothing may be thrown through the engine's frames, nor out of a waiting reading.
    try {
        observer_(now);
    } catch (...) {
    }
}

ProgressObserver CombinedProgress::observerFor(std::size_t part) {
    // The observer holds `this`, so it must not be called after this object is gone.
    return [this, part](int percent) { update(part, percent); };
}

int CombinedProgress::whole() const {
    if (total_ <= 0) return 0;
    double done = 0;
    for (std::size_t part = 0; part < weights_.size(); ++part) {
        done += weights_[part] * percents_[part].load(std::memory_order_relaxed);
    }
    // Weights 1 and 3 at 100 and 50 percent give 250 / 4 = 62.5, so 62.
    return static_cast<int>(std::floor(done / total_));
}

}  // namespace platform::vision
