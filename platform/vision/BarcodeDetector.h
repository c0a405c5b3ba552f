#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <stop_token>
#include <string>
#include <vector>

namespace platform::vision {

// One bar code found in an image.
struct BarcodeObservation {
    std::string symbology;                          // "QRCode", "EAN13"...
    std::optional<std::string> payloadStringValue;  // absent when the code carries no text

    bool operator==(const BarcodeObservation&) const = default;
};

// Finds QR and bar codes of every kind the detector reads.
class BarcodeDetector {
public:
    virtual ~BarcodeDetector() = default;

    // The codes in encoded image data, in the order found (none: an empty list). Throws
    // platform::Error values in the Foundation form (VNErrorInvalidImage for data that is
    // no image), and platform::CancellationError when `stopToken` is stopped while it works.
    virtual std::vector<BarcodeObservation> detectBarcodes(std::span<const std::uint8_t> imageData,
                                                           std::stop_token stopToken) = 0;

    // The same, for a search nobody stops.
    std::vector<BarcodeObservation> detectBarcodes(std::span<const std::uint8_t> imageData) {
        return detectBarcodes(imageData, {});
    }
};

}  // namespace platform::vision
