/*
 * Encodes a QImage as PNG entirely in memory: the writer fills a byte array through a buffer
 * device, and the finished bytes are copied into the result.
 */
#include "Corvane/helpers/PngDataFromCGImage.h"

#include <QBuffer>
#include <QByteArray>
#include <QImage>
#include <QImageWriter>

namespace corvane::helpers {

std::optional<PngData> pngDataFromCGImage(const QImage& image) {
    if (image.isNull()) return std::nullopt;
    QByteArray bytes;
    QBuffer buffer(&bytes);
    if (!buffer.open(QIODevice::WriteOnly)) return std::nullopt;
    QImageWriter writer(&buffer, "png");
    if (!writer.write(image)) return std::nullopt;
    return PngData(bytes.begin(), bytes.end());
}

}  // namespace corvane::helpers
