/*
 * Turns encoded image bytes into a Leptonica image and reduces images to 8-bit grey. PNG and JPEG
 * go to dedicated decoders, everything else to Leptonica, and the size limits are applied along
 * the way.
 */
#include "platform/vision/images/DecodedImage.h"

#include "platform/vision/ImageProperties.h"
#include "platform/vision/VNError.h"
#include "platform/vision/images/DecoderLog.h"
#include "platform/vision/images/JpegImage.h"
#include "platform/vision/images/PngImage.h"

#include <atomic>
#include <string>

namespace platform::vision {
namespace {

std::atomic<std::uint64_t> decodings{0};

PixPtr checked(PIX* pix) {
    if (pix == nullptr) throwVNError(VNErrorOutOfMemory, "Not enough memory to prepare the image");
    return PixPtr(pix);
}

}  // namespace

void requireAcceptedSize(std::int64_t width, std::int64_t height) {
    // Both sides are bounded before they are multiplied, so the product cannot overflow. An image
    // of 20000x6000 passes the side limits but is refused for its 120 million pixels.
    if (width > 0 && height > 0 && width <= kMaximumImageSide && height <= kMaximumImageSide &&
        width * height <= kMaximumImagePixels) {
        return;
    }
    throwVNError(VNErrorInvalidImage, "The image size " + std::to_string(width) + "x" + std::to_string(height) +
                                          " is outside what text recognition accepts");
}

PixPtr decodeImage(std::span<const std::uint8_t> data) {
    routeLeptonicaMessagesToLog();
    if (data.empty()) throwVNError(VNErrorInvalidImage, "The image data is empty");
    // Counted before decoding, so data refused further down counts too, while empty data does not.
    decodings.fetch_add(1, std::memory_order_relaxed);
    // Our own decoders check the size from the header before they decode anything.
    if (isPng(data)) return decodePng(data);
    if (isJpeg(data)) return decodeJpeg(data);
    if (const auto declared = imagePixelSize(data)) requireAcceptedSize(declared->width, declared->height);
    PixPtr image(pixReadMem(data.data(), data.size()));
    if (!image) throwVNError(VNErrorInvalidImage, "The data is not an image that can be decoded");
    // Checked again on the decoded image, since the header may have given no size.
    requireAcceptedSize(pixGetWidth(image.get()), pixGetHeight(image.get()));
    return image;
}

PixPtr greyImage(PIX& image) {
    if (pixGetDepth(&image) == 32 && pixGetSpp(&image) == 4) {
        // Blending onto white must come first, because the grey conversion works from the colour
        // channels and would bring out whatever colour lies under transparent pixels.
        PixPtr flattened = checked(pixAlphaBlendUniform(&image, 0xffffff00));
        return checked(pixConvertTo8(flattened.get(), 0));
    }
    return checked(pixConvertTo8(&image, 0));
}

std::uint64_t decodedImageCount() { return decodings.load(std::memory_order_relaxed); }

}  // namespace platform::vision
