#pragma once

#include "platform/vision/images/PixPtr.h"

#include <cstdint>
#include <span>

namespace platform::vision {

// Whether encoded image data starts like a PNG file.
bool isPng(std::span<const std::uint8_t> data);

// Decodes PNG data with libpng rather than through Leptonica, which leaves libpng to print
// its complaints about damaged data on standard error; here they go to the decoders' log.
// The image is 8-bit grey when the file is grey and opaque, 32-bit colour otherwise, with
// the alpha as a fourth sample when it has transparency. 16-bit files count as sRGB unless
// they say otherwise, as Leptonica reads them. Throws (Foundation form) VNErrorInvalidImage
// for damaged data or a size outside the limits of decodeImage, VNErrorOutOfMemory.
PixPtr decodePng(std::span<const std::uint8_t> data);

}  // namespace platform::vision
