#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace platform::images {

// Pixels as Qt's RGB32 keeps them: one 32-bit word 0xffRRGGBB per pixel in the machine's byte
// order (the top byte is not read), rows `bytesPerRow` apart, so that the rows of a part of
// a larger picture can be read where they lie.
struct Rgb32Pixels {
    const std::uint8_t* firstRow = nullptr;
    std::size_t bytesPerRow = 0;
    std::uint32_t width = 0;
    std::uint32_t height = 0;
};

// `pixels` as an 8-bit RGB PNG whose one text chunk (`keyword`, `text`) comes right after
// the header, ahead of the pixels. Made for a file that is read once, at once, on the same
// machine: no row filter and zlib's fastest level. On screens of text that packs about three
// times as fast as the adaptive filters at the same level, into a file of about the same
// size that also unpacks several times faster.
//
// Throws std::invalid_argument for an empty picture, rows shorter than `width` pixels, or a
// text chunk requirePngTextChunk refuses; std::runtime_error with libpng's message when it
// fails.
std::string encodeFastPng(const Rgb32Pixels& pixels, std::string_view keyword, std::string_view text);

}  // namespace platform::images
