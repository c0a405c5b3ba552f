#include "platform/vision/zxing/ZXingBarcodeDetector.h"

#include "platform/vision/VNError.h"
#include "platform/vision/images/DecodedImage.h"

#define ZX_USE_UTF8 1
#include <ZXing/ReadBarcode.h>

#include <new>

namespace platform::vision {
namespace {

// Leptonica packs pixels into 32-bit words in host order; ZXing wants plain rows.
std::vector<std::uint8_t> luminanceRows(PIX& grey) {
    const auto width = static_cast<int>(pixGetWidth(&grey));
    const auto height = static_cast<int>(pixGetHeight(&grey));
    const auto wordsPerLine = static_cast<std::size_t>(pixGetWpl(&grey));
    const l_uint32* data = pixGetData(&grey);
    std::vector<std::uint8_t> rows(static_cast<std::size_t>(width) * static_cast<std::size_t>(height));
    std::size_t index = 0;
    for (int y = 0; y < height; ++y) {
        const l_uint32* line = data + static_cast<std::size_t>(y) * wordsPerLine;
        for (int x = 0; x < width; ++x) rows[index++] = static_cast<std::uint8_t>(GET_DATA_BYTE(line, x));
    }
    return rows;
}

// Binary content has no text to show; decoding it as text would produce noise.
std::optional<std::string> payloadString(const ZXing::Result& result) {
    const auto type = result.contentType();
    if (type == ZXing::ContentType::Binary || type == ZXing::ContentType::UnknownECI) return std::nullopt;
    return result.text();
}

}  // namespace

std::vector<BarcodeObservation> ZXingBarcodeDetector::detectBarcodes(std::span<const std::uint8_t> imageData) {
    PixPtr image = decodeImage(imageData);
    PixPtr grey = greyImage(*image);
    image.reset();
    try {
        const auto rows = luminanceRows(*grey);
        const ZXing::ImageView view(rows.data(), static_cast<int>(pixGetWidth(grey.get())),
                                    static_cast<int>(pixGetHeight(grey.get())), ZXing::ImageFormat::Lum);
        std::vector<BarcodeObservation> observations;
        for (const auto& result : ZXing::ReadBarcodes(view, ZXing::DecodeHints{})) {
            if (!result.isValid()) continue;
            observations.push_back({ZXing::ToString(result.format()), payloadString(result)});
        }
        return observations;
    } catch (const std::bad_alloc&) {
        throwVNError(VNErrorOutOfMemory, "Not enough memory to look for bar codes");
    }
}

}  // namespace platform::vision
