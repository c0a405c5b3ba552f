#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

namespace platform::images::test {

// A PNG stream put together chunk by chunk, including shapes no encoder writes. Checksums
// are left zero: the reader does not verify them.
class PngBuilder {
public:
    PngBuilder() : bytes_("\x89PNG\r\n\x1a\n", 8) {}

    PngBuilder& chunk(const std::string& type, const std::string& data) {
        return chunkWithLength(type, static_cast<std::uint32_t>(data.size()), data).checksum();
    }
    PngBuilder& text(const std::string& keyword, const std::string& value) {
        return chunk("tEXt", keyword + std::string(1, '\0') + value);
    }
    // A header that claims `length` bytes, followed by `data` only (for truncated chunks).
    PngBuilder& chunkWithLength(const std::string& type, std::uint32_t length, const std::string& data) {
        for (int shift = 24; shift >= 0; shift -= 8) bytes_.push_back(static_cast<char>((length >> shift) & 0xffU));
        bytes_ += type + data;
        return *this;
    }
    PngBuilder& checksum() {
        bytes_.append(4, '\0');
        return *this;
    }
    // The header and image data of a small picture, as an encoder puts them first.
    PngBuilder& image(std::size_t dataSize = 100) {
        return chunk("IHDR", std::string(13, '\0')).chunk("IDAT", std::string(dataSize, 'x'));
    }
    PngBuilder& end() { return chunk("IEND", ""); }

    const std::string& bytes() const { return bytes_; }

private:
    std::string bytes_;
};

}  // namespace platform::images::test
