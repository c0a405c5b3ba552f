/*
 * Checks the short memory of images with a clock value passed in by hand, so expiry is tested
 * without waiting.
 */
#include "platform/vision/tesseract/detail/OutOfTimeImages.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

namespace platform::vision {
namespace {

using namespace std::chrono_literals;

std::vector<std::uint8_t> image(std::uint8_t fill, std::size_t size = 64) {
    return std::vector<std::uint8_t>(size, fill);
}

TEST(OutOfTimeImages, KnowsAnImageByItsBytesForAWhile) {
    OutOfTimeImages images;
    const auto now = OutOfTimeImages::Clock::now();
    images.add(image(1), now);

    EXPECT_TRUE(images.contains(image(1), now + 1s));
    EXPECT_FALSE(images.contains(image(2), now + 1s)) << "other bytes";
    EXPECT_FALSE(images.contains(image(1, 65), now + 1s)) << "other size";
    // The period is half open: one second before its end the image is still known, exactly at its
    // end it is not.
    EXPECT_TRUE(images.contains(image(1), now + OutOfTimeImages::kRememberedFor - 1s));
    EXPECT_FALSE(images.contains(image(1), now + OutOfTimeImages::kRememberedFor)) << "forgotten after a while";
}

TEST(OutOfTimeImages, KeepsOnlyTheLatestFew) {
    OutOfTimeImages images;
    const auto now = OutOfTimeImages::Clock::now();
    // Inserts one image more than fits, 0 to kRemembered inclusive, all at one time, so order of
    // insertion alone decides which goes. The byte counter needs kRemembered below 255 to end.
    for (std::uint8_t fill = 0; fill <= OutOfTimeImages::kRemembered; ++fill) images.add(image(fill), now);

    EXPECT_FALSE(images.contains(image(0), now)) << "the oldest made room";
    for (std::uint8_t fill = 1; fill <= OutOfTimeImages::kRemembered; ++fill)
        EXPECT_TRUE(images.contains(image(fill), now));
}

}  // namespace
}  // namespace platform::vision
