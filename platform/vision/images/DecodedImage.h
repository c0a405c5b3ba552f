#pragma once

#include "platform/vision/images/PixPtr.h"

#include <cstdint>
#include <span>

namespace platform::vision {

// The largest image the back ends take: Tesseract keeps coordinates in 16 bits (leaving
// room for a border), and a decoded image of more pixels than this would cost gigabytes
// before any reading starts.
inline constexpr std::int64_t kMaximumImageSide = 32000;
inline constexpr std::int64_t kMaximumImagePixels = 100'000'000;

// Throws VNErrorInvalidImage (Foundation form) for a size outside those limits.
void requireAcceptedSize(std::int64_t width, std::int64_t height);

// Decodes the first image of encoded image data (PNG, JPEG, TIFF, BMP, GIF, WebP...)
// from memory. The size is checked from the header before the pixels are decoded, so an
// image that claims a huge size costs nothing, and the work of a JPEG is bounded (see
// JpegImage.h). Throws, in the Foundation form:
// VNErrorInvalidImage for data that is no image the decoders know, damaged data, a size
// outside the limits or a JPEG that takes too much work.
PixPtr decodeImage(std::span<const std::uint8_t> data);

// The image as 8-bit grey (luminance); transparent parts count as white, the way a
// viewer shows them. Throws VNErrorOutOfMemory.
PixPtr greyImage(PIX& image);

// decodeImage then greyImage, or, while a SharedImageDecoding lives and these bytes were
// decoded in it, a copy of the grey image made then. The caller owns the image it gets.
PixPtr decodedGreyImage(std::span<const std::uint8_t> data);

// How many times decodeImage has decoded data in this process: tests tell by it whether
// an image was decoded again.
std::uint64_t decodedImageCount();

}  // namespace platform::vision
