/*
 * Steps through a PNG stream from front to back without decoding the image. After the signature, a
 * loop reads one chunk header, then shows or skips the chunk's data, then skips its checksum. Each
 * step must leave the stream exactly where the next one begins, so the order and the byte counts
 * are what keep the walk aligned with the file. The helpers report data that comes up short
 * through their return values, and the walk then ends quietly.
 */
#include "platform/images/PngTextChunkWalk.h"

#include <algorithm>
#include <array>
#include <cstddef>
#include <optional>
#include <string>

namespace platform::images {
namespace {

constexpr std::array<unsigned char, 8> kPngSignature{0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};
constexpr std::uint32_t kMaximumChunkLength = 0x7fffffff;
constexpr std::size_t kMaximumKeywordLength = 79;
constexpr std::streamsize kChecksumSize = 4;

struct ChunkHeader {
    std::uint32_t length = 0;
    std::array<char, 4> type{};

    bool is(std::string_view name) const { return std::string_view(type.data(), type.size()) == name; }
};

// Both views point into the buffer that was parsed, so they end when it is resized or refilled.
struct TextChunk {
    std::string_view keyword;
    std::string_view text;
};

bool readExactly(std::istream& stream, char* buffer, std::streamsize count) {
    stream.read(buffer, count);
    return stream.gcount() == count;
}

bool hasPngSignature(std::istream& stream) {
    std::array<char, kPngSignature.size()> bytes{};
    if (!readExactly(stream, bytes.data(), bytes.size())) return false;
    return std::equal(bytes.begin(), bytes.end(), kPngSignature.begin(),
                      [](char byte, unsigned char expected) { return static_cast<unsigned char>(byte) == expected; });
}

std::optional<ChunkHeader> readChunkHeader(std::istream& stream) {
    std::array<char, 8> bytes{};
    if (!readExactly(stream, bytes.data(), bytes.size())) return std::nullopt;
    ChunkHeader header;
    for (std::size_t index = 0; index < 4; ++index) {
        // The length is stored big-endian: bytes 00 00 01 02 give 0x102, or 258. The cast keeps a
        // byte of 0x80 or more from being sign-extended over the higher bits.
        header.length = (header.length << 8U) | static_cast<unsigned char>(bytes[index]);
    }
    if (header.length > kMaximumChunkLength) return std::nullopt;
    std::copy_n(bytes.begin() + 4, header.type.size(), header.type.begin());
    return header;
}

// Moving ahead inside the bytes already buffered costs nothing, while a seek drops the
// buffer and costs a system call: over millions of small chunks that was most of the work.
// Longer runs (image data) are seeked over.
bool skip(std::istream& stream, std::streamsize count) {
    if (count <= stream.rdbuf()->in_avail()) {
        stream.ignore(count);
        return stream.gcount() == count;
    }
    // Seeking beyond the end of a file can succeed, so a chunk cut short may go unnoticed here.
    // The next header read then comes up short and ends the walk.
    stream.seekg(count, std::ios::cur);
    return static_cast<bool>(stream);
}

// "keyword\0text"; the text may hold further separators.
std::optional<TextChunk> parseTextChunk(std::string_view data) {
    const auto separator = data.find('\0');
    // The separator's index is also the keyword's length, so 1 to 79 passes. "Title\0a" has it at
    // 5 and gives "Title" and "a"; a separator in last place gives an empty text.
    if (separator == std::string_view::npos || separator == 0 || separator > kMaximumKeywordLength) {
        return std::nullopt;
    }
    return TextChunk{data.substr(0, separator), data.substr(separator + 1)};
}

enum class ChunkOutcome { next, stop };

// Reads the data of a text chunk into `buffer` (reused from chunk to chunk) and shows it.
ChunkOutcome visitTextChunk(std::istream& stream, std::uint32_t length, std::string& buffer,
                            const PngTextChunkVisitor& visit) {
    // The caller has already held `length` to kMaximumPngTextChunkSize, so a length from the file
    // cannot make this grow past 64 KiB.
    buffer.resize(length);
    if (!readExactly(stream, buffer.data(), static_cast<std::streamsize>(length))) return ChunkOutcome::stop;
    const auto chunk = parseTextChunk(buffer);
    // A chunk that does not parse is not shown and does not end the walk: its data has been read
    // in full, so the stream is still aligned.
    if (chunk && visit(chunk->keyword, chunk->text) == PngWalkStep::stop) return ChunkOutcome::stop;
    return ChunkOutcome::next;
}

}  // namespace

void walkPngTextChunks(std::istream& stream, const PngTextChunkVisitor& visit) {
    if (!hasPngSignature(stream)) return;
    std::string buffer;
    while (const auto header = readChunkHeader(stream)) {
        // A tEXt chunk above the size limit falls through to the skip below, like a chunk of
        // another type.
        if (header->is("tEXt") && header->length <= kMaximumPngTextChunkSize) {
            if (visitTextChunk(stream, header->length, buffer, visit) == ChunkOutcome::stop) return;
        } else if (!skip(stream, static_cast<std::streamsize>(header->length))) {
            return;
        }
        // The data has been consumed by now, so only the checksum separates the stream from the
        // next header. IEND ends the walk before its checksum is touched.
        if (header->is("IEND") || !skip(stream, kChecksumSize)) return;
    }
}

}  // namespace platform::images
