#pragma once

#include "platform/vision/BarcodeDetector.h"

namespace platform::vision {

// The bar-code detector on ZXing-cpp: every format it reads, rotated codes and inverted
// ones (light modules on a dark page) included. A code whose content is binary data rather
// than text has no payload string. A stop is heeded between the library's searches.
class ZXingBarcodeDetector final : public BarcodeDetector {
public:
    using BarcodeDetector::detectBarcodes;
    std::vector<BarcodeObservation> detectBarcodes(std::span<const std::uint8_t> imageData,
                                                   std::stop_token stopToken) override;
};

}  // namespace platform::vision
