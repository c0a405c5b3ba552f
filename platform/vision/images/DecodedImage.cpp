#include "platform/vision/images/DecodedImage.h"

#include "platform/vision/ImageProperties.h"
#include "platform/vision/VNError.h"

#include <mutex>
#include <string>

namespace platform::vision {
namespace {

void silenceLeptonica() {
    // Leptonica reports unreadable data on standard error; callers get an error instead.
    static std::once_flag quiet;
    std::call_once(quiet, [] { setMsgSeverity(L_SEVERITY_NONE); });
}

bool sizeIsAccepted(std::int64_t width, std::int64_t height) {
    return width > 0 && height > 0 && width <= kMaximumImageSide && height <= kMaximumImageSide &&
           width * height <= kMaximumImagePixels;
}

[[noreturn]] void throwInvalidSize(std::int64_t width, std::int64_t height) {
    throwVNError(VNErrorInvalidImage, "The image size " + std::to_string(width) + "x" + std::to_string(height) +
                                          " is outside what text recognition accepts");
}

PixPtr checked(PIX* pix) {
    if (pix == nullptr) throwVNError(VNErrorOutOfMemory, "Not enough memory to prepare the image");
    return PixPtr(pix);
}

}  // namespace

PixPtr decodeImage(std::span<const std::uint8_t> data) {
    silenceLeptonica();
    if (data.empty()) throwVNError(VNErrorInvalidImage, "The image data is empty");
    const auto declared = imagePixelSize(data);
    if (declared && !sizeIsAccepted(declared->width, declared->height)) {
        throwInvalidSize(declared->width, declared->height);
    }
    PixPtr image(pixReadMem(data.data(), data.size()));
    if (!image) throwVNError(VNErrorInvalidImage, "The data is not an image that can be decoded");
    const std::int64_t width = pixGetWidth(image.get());
    const std::int64_t height = pixGetHeight(image.get());
    if (!sizeIsAccepted(width, height)) throwInvalidSize(width, height);
    return image;
}

PixPtr greyImage(PIX& image) {
    if (pixGetDepth(&image) == 32 && pixGetSpp(&image) == 4) {
        PixPtr flattened = checked(pixAlphaBlendUniform(&image, 0xffffff00));
        return checked(pixConvertTo8(flattened.get(), 0));
    }
    return checked(pixConvertTo8(&image, 0));
}

}  // namespace platform::vision
