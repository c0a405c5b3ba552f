#include "platform/vision/DefaultBarcodeDetector.h"

#include "platform/vision/VNError.h"

#include <mutex>
#include <utility>

namespace platform::vision {
namespace {

class UnavailableBarcodeDetector final : public BarcodeDetector {
public:
    using BarcodeDetector::detectBarcodes;
    std::vector<BarcodeObservation> detectBarcodes(std::span<const std::uint8_t>, std::stop_token) override {
        throwVNError(VNErrorUnsupportedRequest, "No bar-code detector is installed");
    }
};

std::mutex& slotMutex() {
    static std::mutex mutex;
    return mutex;
}

std::shared_ptr<BarcodeDetector>& slot() {
    static std::shared_ptr<BarcodeDetector> detector = std::make_shared<UnavailableBarcodeDetector>();
    return detector;
}

}  // namespace

std::shared_ptr<BarcodeDetector> defaultBarcodeDetector() {
    std::lock_guard lock(slotMutex());
    return slot();
}

std::shared_ptr<BarcodeDetector> exchangeDefaultBarcodeDetector(std::shared_ptr<BarcodeDetector> detector) {
    if (!detector) detector = std::make_shared<UnavailableBarcodeDetector>();
    std::lock_guard lock(slotMutex());
    return std::exchange(slot(), std::move(detector));
}

}  // namespace platform::vision
