#pragma once

#include "platform/foundation/Error.h"
#include "platform/vision/BarcodeDetector.h"

#include <cstddef>
#include <deque>
#include <functional>
#include <mutex>
#include <variant>
#include <vector>

namespace platform::vision {

// A bar-code detector for tests: each detection takes the next scripted list of codes, error
// or action (no codes once the script has run out) and records the image data it was given.
class FakeBarcodeDetector final : public BarcodeDetector {
public:
    // Runs in place of the detection: returns codes or throws whatever it likes.
    using Action = std::function<std::vector<BarcodeObservation>(std::stop_token stopToken)>;
    using Outcome = std::variant<std::vector<BarcodeObservation>, ErrorPtr, Action>;

    void enqueue(Outcome outcome);

    // The image data of every detection so far, in order.
    std::vector<std::vector<std::uint8_t>> calls() const;
    std::size_t callCount() const;

    using BarcodeDetector::detectBarcodes;
    std::vector<BarcodeObservation> detectBarcodes(std::span<const std::uint8_t> imageData,
                                                   std::stop_token stopToken) override;

private:
    mutable std::mutex mutex_;
    std::deque<Outcome> script_;
    std::vector<std::vector<std::uint8_t>> calls_;
};

}  // namespace platform::vision
