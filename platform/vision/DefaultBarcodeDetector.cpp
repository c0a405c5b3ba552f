/*
 * Holds the detector shared by the whole process in a single slot, which one function reads and
 * the other swaps. The slot is built with a factory for a detector whose every search throws.
 */
#include "platform/vision/DefaultBarcodeDetector.h"

#include "platform/foundation/ProcessSlot.h"
#include "platform/vision/VNError.h"

#include <utility>

namespace platform::vision {
namespace {

// The using-declaration keeps the base's one-argument overload visible, which the override below
// would otherwise hide.
class UnavailableBarcodeDetector final : public BarcodeDetector {
public:
    using BarcodeDetector::detectBarcodes;
    std::vector<BarcodeObservation> detectBarcodes(std::span<const std::uint8_t>, std::stop_token) override {
        throwVNError(VNErrorUnsupportedRequest, "No bar-code detector is installed");
    }
};

ProcessSlot<std::shared_ptr<BarcodeDetector>>& slot() {
    // Built on the first call, which C++ makes thread-safe, so initialisers of other statics can
    // use it too.
    static ProcessSlot<std::shared_ptr<BarcodeDetector>> detector{
        []() -> std::shared_ptr<BarcodeDetector> { return std::make_shared<UnavailableBarcodeDetector>(); }};
    return detector;
}

}  // namespace

std::shared_ptr<BarcodeDetector> defaultBarcodeDetector() { return slot().current(); }

std::shared_ptr<BarcodeDetector> exchangeDefaultBarcodeDetector(std::shared_ptr<BarcodeDetector> detector) {
    return slot().exchange(std::move(detector));
}

}  // namespace platform::vision
