#include "tests/support/ImageFixtures.h"

#include <leptonica/allheaders.h>

#include <stdexcept>

namespace corvane::testing {

std::vector<std::uint8_t> encodedImage(int width, int height, const std::string& format) {
    l_int32 type = IFF_PNG;
    if (format == "jpeg") type = IFF_JFIF_JPEG;
    if (format == "tiff") type = IFF_TIFF;
    if (format == "bmp") type = IFF_BMP;
    PIX* pix = pixCreate(width, height, 32);
    if (pix == nullptr) throw std::runtime_error("pixCreate failed");
    pixSetAllArbitrary(pix, 0xffffff00);
    l_uint8* bytes = nullptr;
    size_t size = 0;
    const l_int32 failed = pixWriteMem(&bytes, &size, pix, type);
    pixDestroy(&pix);
    if (failed != 0 || bytes == nullptr) throw std::runtime_error("pixWriteMem failed");
    std::vector<std::uint8_t> data(bytes, bytes + size);
    lept_free(bytes);
    return data;
}

}  // namespace corvane::testing
