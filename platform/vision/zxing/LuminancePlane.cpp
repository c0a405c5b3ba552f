/*
 * Copies a Leptonica image into tightly packed byte rows and can flip their shades in place.
 */
#include "platform/vision/zxing/LuminancePlane.h"

#include <algorithm>

namespace platform::vision {

LuminancePlane luminancePlane(PIX& grey) {
    LuminancePlane plane{static_cast<int>(pixGetWidth(&grey)), static_cast<int>(pixGetHeight(&grey)), {}};
    const auto wordsPerLine = static_cast<std::size_t>(pixGetWpl(&grey));
    const l_uint32* data = pixGetData(&grey);
    plane.rows.resize(static_cast<std::size_t>(plane.width) * static_cast<std::size_t>(plane.height));
    std::size_t index = 0;
    for (int y = 0; y < plane.height; ++y) {
        // Leptonica pads each row to whole 32-bit words: 5 pixels take 2 words, and the 3 spare
        // bytes are not copied.
        const l_uint32* line = data + static_cast<std::size_t>(y) * wordsPerLine;
        for (int x = 0; x < plane.width; ++x) plane.rows[index++] = static_cast<std::uint8_t>(GET_DATA_BYTE(line, x));
    }
    return plane;
}

void invert(LuminancePlane& plane) {
    // 0 becomes 255 and 200 becomes 55; a second call restores the plane.
    std::transform(plane.rows.begin(), plane.rows.end(), plane.rows.begin(),
                   [](std::uint8_t value) { return static_cast<std::uint8_t>(255 - value); });
}

}  // namespace platform::vision
