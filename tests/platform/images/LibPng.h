#pragma once

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

namespace platform::images::test {

// A picture as libpng sees it: 8-bit RGBA pixels row by row (opaque pictures get alpha 255)
// and the tEXt chunks in file order.
struct DecodedPng {
    std::uint32_t width = 0;
    std::uint32_t height = 0;
    std::vector<std::uint8_t> rgba;
    std::vector<std::pair<std::string, std::string>> texts;
};

// `width` × `height` RGBA pixels encoded by libpng, with no text chunks.
std::string encodePng(std::uint32_t width, std::uint32_t height, const std::vector<std::uint8_t>& rgba);

// Decodes with libpng, which is told to reject a bad checksum in any chunk, ancillary ones
// included (by default it drops such a text chunk with a warning). Throws
// std::runtime_error with libpng's message when it gives up.
DecodedPng decodePng(const std::string& bytes);

}  // namespace platform::images::test
