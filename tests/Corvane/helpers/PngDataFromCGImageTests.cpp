/*
 * Checks that pngDataFromCGImage gives nothing for a null image and PNG bytes that decode back to
 * the same pixels.
 */
#include "Corvane/helpers/PngDataFromCGImage.h"

#include <QImage>

#include <gtest/gtest.h>

#include <string>

namespace corvane::helpers {
namespace {

TEST(PngDataFromCGImage, EncodesAnImageThatDecodesToTheSamePixelsAndRefusesANullOne) {
    EXPECT_FALSE(pngDataFromCGImage(QImage()));
    QImage image(3, 2, QImage::Format_RGB32);
    image.fill(Qt::white);
    // One odd pixel, in the corner opposite the origin with three different channel values, makes
    // a flip or channel swap visible.
    image.setPixelColor(2, 1, QColor(10, 200, 30));
    auto png = pngDataFromCGImage(image);
    ASSERT_TRUE(png);
    EXPECT_EQ(std::string(png->begin(), png->begin() + 4), "\x89PNG");
    const QImage decoded = QImage::fromData(png->data(), static_cast<int>(png->size()), "PNG");
    EXPECT_EQ(decoded.convertToFormat(QImage::Format_RGB32), image);
}

}  // namespace
}  // namespace corvane::helpers
