/*
 * Walks a PNG chunk by chunk and collects its text entries. After the signature, each turn of the
 * loop begins at a chunk header, reads or seeks over the data and then passes the checksum, which
 * leaves the stream at the next header. The reading helpers share the stream's position, so their
 * order must be kept.
 */
#include "Corvane/helpers/PngTextChunks.h"

#include <algorithm>
#include <array>
#include <cstdint>

namespace corvane {
namespace {

constexpr std::array<unsigned char, 8> kPngSignature{0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};
constexpr std::uint32_t kMaximumChunkLength = 0x7fffffff;
constexpr std::size_t kMaximumKeywordLength = 79;

struct ChunkHeader {
    std::uint32_t length = 0;
    std::string type;
};

bool readExactly(std::istream& stream, char* buffer, std::streamsize count) {
    stream.read(buffer, count);
    return stream.gcount() == count;
}

std::optional<ChunkHeader> readChunkHeader(std::istream& stream) {
    std::array<char, 8> bytes{};
    if (!readExactly(stream, bytes.data(), bytes.size())) return std::nullopt;
    std::uint32_t length = 0;
    for (std::size_t index = 0; index < 4; ++index) {
        // The length is big-endian: bytes 00 00 01 02 give 258. Without the cast, a signed char of
        // 0x89 would extend its sign and set all the higher bits.
        length = (length << 8U) | static_cast<unsigned char>(bytes[index]);
    }
    if (length > kMaximumChunkLength) return std::nullopt;
    return ChunkHeader{length, std::string(bytes.data() + 4, 4)};
}

bool skip(std::istream& stream, std::uint32_t count) {
    // A file stream can accept a seek beyond its end; the next read then comes up short and ends
    // the walk.
    stream.seekg(static_cast<std::streamoff>(count), std::ios::cur);
    return static_cast<bool>(stream);
}

// "keyword\0text"; a chunk without the separator or with a keyword of the wrong length is
// not a text chunk we can use.
std::optional<PngTextChunk> parseTextChunk(const std::string& data) {
    const auto separator = data.find('\0');
    // The keyword needs 1 to 79 bytes, while the text may be empty: with the separator last,
    // substr starts at the string's size, which is allowed.
    if (separator == std::string::npos || separator == 0 || separator > kMaximumKeywordLength) return std::nullopt;
    return PngTextChunk{data.substr(0, separator), data.substr(separator + 1)};
}

bool hasPngSignature(std::istream& stream) {
    std::array<char, kPngSignature.size()> bytes{};
    if (!readExactly(stream, bytes.data(), bytes.size())) return false;
    return std::equal(bytes.begin(), bytes.end(), kPngSignature.begin(),
                      [](char byte, unsigned char expected) { return static_cast<unsigned char>(byte) == expected; });
}

}  // namespace

std::optional<std::vector<PngTextChunk>> readPngTextChunks(std::istream& stream) {
    if (!hasPngSignature(stream)) return std::nullopt;
    std::vector<PngTextChunk> chunks;
    while (auto header = readChunkHeader(stream)) {
        // The length is tested before a string of that size is allocated; a larger text chunk
        // takes the skipping branch.
        if (header->type == "tEXt" && header->length <= kMaximumPngTextChunkSize) {
            std::string data(header->length, '\0');
            if (!readExactly(stream, data.data(), static_cast<std::streamsize>(data.size()))) break;
            if (auto chunk = parseTextChunk(data)) chunks.push_back(std::move(*chunk));
        } else if (!skip(stream, header->length)) {
            break;
        }
        if (header->type == "IEND" || !skip(stream, 4)) break;  // 4: the chunk's checksum
    }
    return chunks;
}

}  // namespace corvane
