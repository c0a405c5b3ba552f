#include "platform/vision/zxing/ZXingBarcodeDetector.h"

#include "platform/foundation/CancellationError.h"
#include "platform/vision/VNError.h"
#include "platform/vision/images/DecodedImage.h"
#include "platform/vision/zxing/PolarityReading.h"

#include <algorithm>
#include <new>

namespace platform::vision {
namespace {

// Halved copies are read down to this shorter side: below it a code's modules would be
// too few pixels to gain anything.
constexpr l_int32 kSmallestHalvedSide = 250;

// Binary content has no text to show; decoding it as text would produce noise.
std::optional<std::string> payloadString(const ZXing::Result& result) {
    const auto type = result.contentType();
    if (type == ZXing::ContentType::Binary || type == ZXing::ContentType::UnknownECI) return std::nullopt;
    return result.text();
}

PixPtr halved(PIX& grey) {
    PixPtr smaller(pixScaleAreaMap2(&grey));
    if (!smaller) throw std::bad_alloc();
    return smaller;
}

// Reads the image at its own size first. Large, blurred codes (a photo, a zoomed-in
// screenshot) only binarize cleanly when smaller, so when nothing was found, copies halved
// with area averaging are read in turn until one holds codes. Each of the library's
// searches over a large image takes a while, so a stop is heeded before every one.
ZXing::Results codesAtSomeSize(PixPtr grey, const std::stop_token& stopToken) {
    auto results = readBothPolarities(*grey, stopToken);
    while (results.empty() && std::min(pixGetWidth(grey.get()), pixGetHeight(grey.get())) >= 2 * kSmallestHalvedSide) {
        platform::checkCancellation(stopToken);
        grey = halved(*grey);
        results = readBothPolarities(*grey, stopToken);
    }
    return results;
}

}  // namespace

std::vector<BarcodeObservation> ZXingBarcodeDetector::detectBarcodes(std::span<const std::uint8_t> imageData,
                                                                     std::stop_token stopToken) {
    platform::checkCancellation(stopToken);
    PixPtr grey = decodedGreyImage(imageData);
    try {
        std::vector<BarcodeObservation> observations;
        for (const auto& result : codesAtSomeSize(std::move(grey), stopToken)) {
            observations.push_back({ZXing::ToString(result.format()), payloadString(result)});
        }
        return observations;
    } catch (const std::bad_alloc&) {
        throwVNError(VNErrorOutOfMemory, "Not enough memory to look for bar codes");
    }
}

}  // namespace platform::vision
