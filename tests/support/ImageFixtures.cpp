/*
 * Paints a 32-bit leptonica image white and hands it to encodePix, which returns its bytes in the
 * chosen format.
 */
#include "tests/support/ImageFixtures.h"

#include "platform/vision/images/PixPtr.h"
#include "tests/support/screentext/ScreenTextImage.h"

#include <leptonica/allheaders.h>

#include <stdexcept>

namespace corvane::test {

std::vector<std::uint8_t> encodedImage(int width, int height, const std::string& format) {
    // PNG is also the fallback: a name that matches none of the comparisons below, such as "jpg",
    // gives a PNG and no error.
    l_int32 type = IFF_PNG;
    if (format == "jpeg") type = IFF_JFIF_JPEG;
    if (format == "tiff") type = IFF_TIFF;
    if (format == "bmp") type = IFF_BMP;
    PIX* pix = pixCreate(width, height, 32);
    if (pix == nullptr) throw std::runtime_error("pixCreate failed");
    pixSetAllArbitrary(pix, 0xffffff00);
    platform::vision::PixPtr owned(pix);
    return encodePix(owned.get(), type);
}

}  // namespace corvane::test
