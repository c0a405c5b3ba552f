#pragma once

#include "platform/foundation/Error.h"
#include "platform/vision/BarcodeDetector.h"

#include <cstddef>
#include <deque>
#include <mutex>
#include <variant>
#include <vector>

namespace platform::vision {

// A bar-code detector for tests: each detection takes the next scripted list of codes or
// error (no codes once the script has run out) and records the image data it was given.
class FakeBarcodeDetector final : public BarcodeDetector {
public:
    using Outcome = std::variant<std::vector<BarcodeObservation>, ErrorPtr>;

    void enqueue(Outcome outcome);

    // The image data of every detection so far, in order.
    std::vector<std::vector<std::uint8_t>> calls() const;
    std::size_t callCount() const;

    std::vector<BarcodeObservation> detectBarcodes(std::span<const std::uint8_t> imageData) override;

private:
    mutable std::mutex mutex_;
    std::deque<Outcome> script_;
    std::vector<std::vector<std::uint8_t>> calls_;
};

}  // namespace platform::vision
