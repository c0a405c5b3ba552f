#pragma once

#include <functional>
#include <istream>
#include <optional>
#include <string>
#include <string_view>

namespace platform::images {

// Whether a chunk's text is one the caller can use.
using PngTextAcceptance = std::function<bool(std::string_view text)>;

// What a search for one keyword among the text chunks of a PNG found.
struct PngTextChunkSearch {
    // The text of the first chunk with the keyword whose text was accepted.
    std::optional<std::string> text;
    // Whether any chunk with the keyword was there, accepted or not: a writer that has not
    // written the chunk yet differs from one that wrote a value nobody can use.
    bool keywordSeen = false;
};

// Walks the text chunks of `stream` (walkPngTextChunks) and stops at the first chunk with
// `keyword` whose text `accept` takes, passing over rejected ones. Nothing else is kept, so
// a file of millions of chunks costs the walk and no memory.
PngTextChunkSearch findPngTextChunk(std::istream& stream, std::string_view keyword, const PngTextAcceptance& accept);

}  // namespace platform::images
