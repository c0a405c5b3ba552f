#pragma once

#include <string_view>

namespace platform::images {

// Throws std::invalid_argument unless (`keyword`, `text`) can be a PNG tEXt chunk: a keyword
// of 1 to 79 printable Latin-1 characters without leading, trailing or doubled spaces, a text
// without NUL, and a chunk within the PNG standard's length limit.
void requirePngTextChunk(std::string_view keyword, std::string_view text);

}  // namespace platform::images
