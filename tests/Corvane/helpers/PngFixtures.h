#pragma once

#include <QBuffer>
#include <QImage>
#include <QImageWriter>

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

namespace corvane::testing {

// A PNG as Qt writes it (as the screenshot tool does), with the given text chunks.
inline std::string qtPngWithText(const std::vector<std::pair<QString, QString>>& texts) {
    QImage image(4, 3, QImage::Format_RGB32);
    image.fill(Qt::white);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    QImageWriter writer(&buffer, "png");
    for (const auto& [key, value] : texts) writer.setText(key, value);
    writer.write(image);
    return bytes.toStdString();
}

// A PNG stream put together chunk by chunk, for the shapes Qt never writes. Checksums are
// left zero: the reader does not verify them.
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
    PngBuilder& end() { return chunk("IEND", ""); }

    const std::string& bytes() const { return bytes_; }

private:
    std::string bytes_;
};

}  // namespace corvane::testing
