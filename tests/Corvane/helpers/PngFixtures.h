#pragma once

#include <QBuffer>
#include <QImage>
#include <QImageWriter>

#include <string>
#include <utility>
#include <vector>

namespace corvane::test {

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

}  // namespace corvane::test
