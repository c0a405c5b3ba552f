#pragma once

#include <cstdint>
#include <istream>
#include <optional>
#include <string>
#include <vector>

namespace corvane {

// One tEXt chunk of a PNG file: a Latin-1 keyword and its text.
struct PngTextChunk {
    std::string keyword;
    std::string text;
};

// Text chunks larger than this are skipped unread: the values we look for are a few bytes,
// and a chunk length comes straight from the file.
inline constexpr std::uint32_t kMaximumPngTextChunkSize = 64 * 1024;

// The tEXt chunks of a PNG stream in file order. Only chunk headers are read; the data of
// every other chunk is seeked over, so a large screenshot costs a few small reads. The walk
// stops at IEND, at the end of the stream, or at the first chunk that cannot be whole (a
// length beyond 2^31 - 1 or beyond the data); what was found before that is kept. Chunk
// checksums are not verified. Absent when the stream does not start with the PNG signature.
std::optional<std::vector<PngTextChunk>> readPngTextChunks(std::istream& stream);

}  // namespace corvane
