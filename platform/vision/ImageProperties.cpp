/*
 * Gets an image's size from Leptonica's header reader and turns each failure into an absent value.
 */
#include "platform/vision/ImageProperties.h"

#include <leptonica/allheaders.h>

#include <mutex>

namespace platform::vision {

std::optional<PixelSize> imagePixelSize(std::span<const std::uint8_t> data) {
    if (data.empty()) return std::nullopt;
    // Leptonica reports unreadable data on standard error; the caller gets "absent" instead.
    static std::once_flag quiet;
    // The severity is a setting of the whole library, so this also silences Leptonica's messages
    // for other code in the process.
    std::call_once(quiet, [] { setMsgSeverity(L_SEVERITY_NONE); });

    l_int32 format = 0, width = 0, height = 0, bitsPerSample = 0, samplesPerPixel = 0, colormap = 0;
    if (pixReadHeaderMem(data.data(), data.size(), &format, &width, &height, &bitsPerSample, &samplesPerPixel,
                         &colormap) != 0) {
        return std::nullopt;
    }
    // Callers can divide by either side of a returned size.
    if (width <= 0 || height <= 0) return std::nullopt;
    return PixelSize{width, height};
}

}  // namespace platform::vision
