/*
 * Adds a text chunk to a PNG in memory without decoding it: the bytes through the end of IHDR are
 * copied, then the new chunk, then the rest unchanged. The cut is at a fixed offset, so the header
 * is checked before anything is spliced.
 */
#include "platform/images/InsertPngTextChunk.h"

#include "platform/images/PngTextChunkRules.h"

#include <zlib.h>

#include <cstddef>
#include <cstdint>
#include <stdexcept>

namespace platform::images {
namespace {

constexpr std::string_view kSignature("\x89PNG\r\n\x1a\n", 8);
// The explicit length is needed because the text starts with zero bytes.
constexpr std::string_view kHeaderStart("\0\0\0\x0dIHDR", 8);
// Signature, then IHDR: length, type, 13 bytes of data, checksum.
constexpr std::size_t kHeaderEnd = kSignature.size() + 4 + 4 + 13 + 4;

void requireHeader(std::string_view png) {
    // The size goes first, since substr throws when its start lies past the end. The minimum is 8
    // + 4 + 4 + 13 + 4 = 33 bytes.
    if (png.size() < kHeaderEnd || png.substr(0, kSignature.size()) != kSignature ||
        png.substr(kSignature.size(), kHeaderStart.size()) != kHeaderStart) {
        throw std::invalid_argument("not a PNG that starts with its header chunk");
    }
}

void appendBigEndian(std::string& bytes, std::uint32_t value) {
    for (int shift = 24; shift >= 0; shift -= 8) bytes.push_back(static_cast<char>((value >> shift) & 0xffU));
}

// The checksum covers the chunk's type and data, not its length.
std::uint32_t chunkChecksum(std::string_view typeAndData) {
    const auto* bytes = reinterpret_cast<const Bytef*>(typeAndData.data());
    return static_cast<std::uint32_t>(crc32_z(crc32_z(0L, Z_NULL, 0), bytes, typeAndData.size()));
}

std::string textChunk(std::string_view keyword, std::string_view text) {
    std::string typeAndData = "tEXt";
    typeAndData.append(keyword);
    typeAndData.push_back('\0');
    typeAndData.append(text);
    std::string chunk;
    // The length field leaves out the four type bytes: "Title" with "Hi" makes 4 + 5 + 1 + 2 = 12,
    // so 8 is written.
    appendBigEndian(chunk, static_cast<std::uint32_t>(typeAndData.size() - 4));
    chunk.append(typeAndData);
    appendBigEndian(chunk, chunkChecksum(typeAndData));
    return chunk;
}

}  // namespace

std::string insertPngTextChunk(std::string_view png, std::string_view keyword, std::string_view text) {
    requireHeader(png);
    requirePngTextChunk(keyword, text);
    std::string result(png.substr(0, kHeaderEnd));
    result.append(textChunk(keyword, text));
    result.append(png.substr(kHeaderEnd));
    return result;
}

}  // namespace platform::images
