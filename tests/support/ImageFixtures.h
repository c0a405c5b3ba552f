#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace corvane::test {

// A white image of the given size encoded as "png", "jpeg", "tiff" or "bmp".
std::vector<std::uint8_t> encodedImage(int width, int height, const std::string& format);

}  // namespace corvane::test
