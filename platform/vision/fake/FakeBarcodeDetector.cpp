/*
 * Plays back queued outcomes in the order they were added and records the image bytes of each
 * detection, with one mutex guarding both script and record.
 */
#include "platform/vision/fake/FakeBarcodeDetector.h"

namespace platform::vision {

void FakeBarcodeDetector::enqueue(Outcome outcome) {
    std::lock_guard lock(mutex_);
    script_.push_back(std::move(outcome));
}

std::vector<std::vector<std::uint8_t>> FakeBarcodeDetector::calls() const {
    std::lock_guard lock(mutex_);
    return calls_;
}

std::size_t FakeBarcodeDetector::callCount() const {
    std::lock_guard lock(mutex_);
    return calls_.size();
}

std::vector<BarcodeObservation> FakeBarcodeDetector::detectBarcodes(std::span<const std::uint8_t> imageData,
                                                                    std::stop_token stopToken) {
    Outcome outcome = std::vector<BarcodeObservation>{};
    {
        // The lock ends with this block, before the outcome is carried out, so a scripted action
        // may itself call enqueue or callCount without deadlocking on the mutex, which is not
        // recursive.
        std::lock_guard lock(mutex_);
        calls_.emplace_back(imageData.begin(), imageData.end());
        if (!script_.empty()) {
            outcome = std::move(script_.front());
            script_.pop_front();
        }
    }
    if (const auto* error = std::get_if<ErrorPtr>(&outcome)) (*error)->raise();
    if (const auto* action = std::get_if<Action>(&outcome)) return (*action)(std::move(stopToken));
    return std::get<std::vector<BarcodeObservation>>(outcome);
}

}  // namespace platform::vision
