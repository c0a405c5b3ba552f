#pragma once

#include "platform/vision/images/PixPtr.h"

namespace platform::vision {

// Colour gradients in both directions with a pattern on top, so that every channel and
// most grey levels occur.
inline PixPtr colourPicture(int width, int height) {
    PixPtr pix(pixCreate(width, height, 32));
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            l_uint32 pixel = 0;
            composeRGBPixel(x * 255 / (width - 1), y * 255 / (height - 1), (x * y) % 256, &pixel);
            pixSetPixel(pix.get(), x, y, pixel);
        }
    }
    return pix;
}

}  // namespace platform::vision
