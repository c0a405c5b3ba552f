#pragma once

#include <cstdint>
#include <functional>
#include <istream>
#include <string_view>

namespace platform::images {

// Text chunks larger than this are skipped unread: the values we look for are a few bytes,
// and a chunk length comes straight from the file.
inline constexpr std::uint32_t kMaximumPngTextChunkSize = 64 * 1024;

// What a visitor wants after it has seen a chunk.
enum class PngWalkStep { next, stop };

// Sees one tEXt chunk: its Latin-1 keyword (1 to 79 bytes) and its text. Both views end
// with the call.
using PngTextChunkVisitor = std::function<PngWalkStep(std::string_view keyword, std::string_view text)>;

// Walks the tEXt chunks of a PNG stream in file order, one chunk at a time, and hands each
// to `visit` until it says stop. Only chunk headers are read; the data of every other chunk
// is skipped, so the memory used is one text chunk at most and a large screenshot costs a
// few small reads. The walk ends at IEND, at the end of the stream, or at the first chunk
// that cannot be whole (a length beyond 2^31 - 1 or beyond the data). A text chunk without
// the keyword separator or with a keyword of the wrong length is passed over. Chunk
// checksums are not verified. A stream that does not start with the PNG signature has no
// chunks.
void walkPngTextChunks(std::istream& stream, const PngTextChunkVisitor& visit);

}  // namespace platform::images
