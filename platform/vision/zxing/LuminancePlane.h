#pragma once

#include <leptonica/allheaders.h>

#include <cstdint>
#include <vector>

namespace platform::vision {

// An 8-bit grey image as plain rows, one byte a pixel, the layout ZXing reads.
struct LuminancePlane {
    int width = 0;
    int height = 0;
    std::vector<std::uint8_t> rows;
};

// The rows of an 8-bit Leptonica image (Leptonica packs pixels into 32-bit words in host
// order). Throws std::bad_alloc.
LuminancePlane luminancePlane(PIX& grey);

// Light made dark and dark made light, in place.
void invert(LuminancePlane& plane);

}  // namespace platform::vision
