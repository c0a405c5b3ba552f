#pragma once

#include <string>
#include <string_view>

namespace platform::images {

// `png` with one tEXt chunk (`keyword`, `text`) placed right after its IHDR chunk, checksum
// included; every other byte is kept as it was. Right after the header is where a reader
// that walks the chunks in order (walkPngTextChunks) finds it first, ahead of the image data
// and of any older chunk with the same keyword.
//
// Throws std::invalid_argument, and builds nothing, when `png` does not begin with the PNG
// signature and a whole IHDR chunk of 13 bytes, when the keyword is not 1 to 79 printable
// Latin-1 characters without leading, trailing or doubled spaces, or when the text holds a
// NUL (both rules of the PNG standard).
std::string insertPngTextChunk(std::string_view png, std::string_view keyword, std::string_view text);

}  // namespace platform::images
