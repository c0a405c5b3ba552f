/*
 * Checks that the pixel size is read from encoded images of four formats, and that bytes without a
 * readable header give no size.
 */
#include "platform/vision/ImageProperties.h"
#include "tests/support/ImageFixtures.h"

#include <gtest/gtest.h>

namespace platform::vision {
namespace {

using corvane::test::encodedImage;

TEST(ImageProperties, ReadsThePixelSizeOfEncodedImages) {
    for (const char* format : {"png", "jpeg", "tiff", "bmp"}) {
        auto data = encodedImage(1280, 720, format);
        auto size = imagePixelSize(data);
        // Stops the test here, because the lines below dereference the optional.
        ASSERT_TRUE(size.has_value()) << format;
        EXPECT_EQ(size->width, 1280) << format;
        EXPECT_EQ(size->height, 720) << format;
    }
}

TEST(ImageProperties, AnythingElseHasNoSize) {
    const std::vector<std::uint8_t> garbage{'n', 'o', 't', ' ', 'a', 'n', ' ', 'i', 'm', 'a', 'g', 'e'};
    EXPECT_FALSE(imagePixelSize(garbage).has_value());
    EXPECT_FALSE(imagePixelSize({}).has_value());
    auto png = encodedImage(40, 30, "png");
    // Twelve bytes cover the signature and the IHDR length field; width and height would follow at
    // offsets 16 to 23.
    png.resize(12);  // the signature survives, the header does not
    EXPECT_FALSE(imagePixelSize(png).has_value());
}

}  // namespace
}  // namespace platform::vision
