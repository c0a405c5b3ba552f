#pragma once

#include <cstdint>
#include <optional>
#include <vector>

class QImage;

namespace corvane::helpers {

using PngData = std::vector<std::uint8_t>;

// The image encoded as PNG; absent for a null image or when encoding fails.
std::optional<PngData> pngDataFromCGImage(const QImage& image);

}  // namespace corvane::helpers
