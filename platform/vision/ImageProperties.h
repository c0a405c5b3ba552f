#pragma once

#include <cstdint>
#include <optional>
#include <span>

namespace platform::vision {

struct PixelSize {
    std::int64_t width = 0;
    std::int64_t height = 0;
};

// The pixel size of the first image in encoded image data (PNG, JPEG, TIFF, BMP, GIF,
// WebP...), read from its header without decoding the pixels. Absent when the data is
// not an image the decoders know or its header lacks the size.
std::optional<PixelSize> imagePixelSize(std::span<const std::uint8_t> data);

}  // namespace platform::vision
