/*
 * Searches through a callback that fills the result by reference and steers the walk.
 */
#include "platform/images/FindPngTextChunk.h"

#include "platform/images/PngTextChunkWalk.h"

namespace platform::images {

PngTextChunkSearch findPngTextChunk(std::istream& stream, std::string_view keyword, const PngTextAcceptance& accept) {
    PngTextChunkSearch search;
    walkPngTextChunks(stream, [&](std::string_view chunkKeyword, std::string_view text) {
        if (chunkKeyword != keyword) return PngWalkStep::next;
        // Set before the text is judged, so a chunk with refused text still counts.
        search.keywordSeen = true;
        if (!accept(text)) return PngWalkStep::next;
        search.text = std::string(text);
        return PngWalkStep::stop;
    });
    return search;
}

}  // namespace platform::images
