/*
 * Checks when repeated requests for the grey form of the same encoded bytes share one decoding.
 * The tests read a running count of decodings before and after a step and judge by the difference,
 * so earlier work does not disturb them. Sharing lasts while at least one scope object lives and
 * goes by the contents of the data. Pixels are compared with references made by decoding directly,
 * and those are made before the count is read. Most tests run for both PNG and JPEG data.
 */
#include "platform/vision/images/SharedImageDecoding.h"

#include "platform/vision/images/DecodedImage.h"
#include "tests/support/CaseName.h"
#include "tests/support/screentext/ScreenTextImage.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <thread>
#include <vector>

namespace platform::vision {
namespace {

using corvane::test::encodePix;

// A colour picture with a pattern, so that images of other sizes or seeds differ everywhere.
std::vector<std::uint8_t> picture(int width, int height, int format = IFF_PNG, int seed = 0) {
    PixPtr pix(pixCreate(width, height, 32));
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            l_uint32 pixel = 0;
            // The remainder keeps each channel within 0 to 255, and the seed shifts all three. At
            // x = 40, y = 2, seed 0 gives 24, 10, 80 and seed 99 gives 123, 109, 179.
            composeRGBPixel((x * 7 + seed) % 256, (y * 5 + seed) % 256, (x * y + seed) % 256, &pixel);
            pixSetPixel(pix.get(), x, y, pixel);
        }
    }
    return encodePix(pix.get(), format);
}

bool samePixels(PIX& first, PIX& second) {
    l_int32 same = 0;
    // Leptonica returns nonzero when the comparison itself fails, and that counts as different
    // here.
    return pixEqual(&first, &second, &same) == 0 && same != 0;
}

// Goes around the shared path, so a fault in the sharing cannot slip into the reference.
PixPtr expectedGrey(const std::vector<std::uint8_t>& data) {
    PixPtr decoded = decodeImage(data);
    return greyImage(*decoded);
}

struct Case {
    const char* name;
    int format;
};

class SharedImageDecodingTest : public ::testing::TestWithParam<Case> {
protected:
    const std::vector<std::uint8_t> image_ = picture(301, 203, GetParam().format);
    // Must stay declared after the image, because members are initialised in that order and this
    // one reads it. The reference comes from the encoded bytes, since JPEG does not keep the drawn
    // pixels exactly.
    const PixPtr expected_ = expectedGrey(image_);
};

TEST_P(SharedImageDecodingTest, TheSameBytesAreDecodedOnceWhileAScopeLivesAndEveryTimeOutsideOne) {
    auto before = decodedImageCount();
    EXPECT_TRUE(samePixels(*decodedGreyImage(image_), *expected_));
    EXPECT_TRUE(samePixels(*decodedGreyImage(image_), *expected_));
    EXPECT_EQ(decodedImageCount() - before, 2U) << "without a scope nothing is kept";

    {
        const SharedImageDecoding scope;
        before = decodedImageCount();
        PixPtr first = decodedGreyImage(image_);
        // The holder's pixels are its own: a reader that changes them changes no one else's.
        pixInvert(first.get(), first.get());
        const std::vector<std::uint8_t> elsewhere = image_;  // the same contents at another address
        const PixPtr second = decodedGreyImage(elsewhere);
        const PixPtr third = decodedGreyImage(image_);
        // Three requests, one decoding: neither the inverted first result nor the different
        // address of the copy forced another.
        EXPECT_EQ(decodedImageCount() - before, 1U);
        EXPECT_TRUE(samePixels(*second, *expected_));
        EXPECT_TRUE(samePixels(*third, *expected_));
    }

    before = decodedImageCount();
    EXPECT_TRUE(samePixels(*decodedGreyImage(image_), *expected_));
    EXPECT_EQ(decodedImageCount() - before, 1U) << "nothing lingers once the scope has ended";
}

TEST_P(SharedImageDecodingTest, OtherBytesInAScopeAreDecodedAgain) {
    const SharedImageDecoding scope;
    const auto other = picture(301, 203, GetParam().format, 99);
    const PixPtr otherExpected = expectedGrey(other);
    auto changed = image_;  // the same buffer, its contents changed in place
    changed[changed.size() / 2] ^= 0x01;

    const auto before = decodedImageCount();
    EXPECT_TRUE(samePixels(*decodedGreyImage(image_), *expected_));
    EXPECT_TRUE(samePixels(*decodedGreyImage(other), *otherExpected));
    EXPECT_TRUE(samePixels(*decodedGreyImage(image_), *expected_));
    // The first image is decoded again after the other one, which makes three: a scope holds on to
    // the latest image, not to all it has seen.
    EXPECT_EQ(decodedImageCount() - before, 3U);

    auto buffer = image_;
    // Makes this buffer's contents the latest image, so the change below is tested against a kept
    // decoding of the same address and size.
    decodedGreyImage(buffer);
    buffer[buffer.size() - 20] ^= 0x10;  // same address and size, other contents
    const auto atStart = decodedImageCount();
    try {
        decodedGreyImage(buffer);
    } catch (...) {  // damaged data may be refused: either way it was decoded again
    }
    // The count has to rise even when the decoder refuses the changed bytes and throws.
    EXPECT_EQ(decodedImageCount() - atStart, 1U) << "an address and a size do not make the same image";
}

// Two readers on their own threads, as the code search and a reading on a worker can be:
// one decoding between them, and each gets the right pixels.
TEST_P(SharedImageDecodingTest, ReadersOnTwoThreadsShareOneDecoding) {
    const auto other = picture(173, 97, GetParam().format, 7);
    const PixPtr otherExpected = expectedGrey(other);
    const SharedImageDecoding scope;
    const auto before = decodedImageCount();
    // Each thread writes its own element, and separate array elements can be written without a
    // race. A vector of bool would pack both into shared storage.
    bool allSame[2] = {true, true};
    {
        // Leaving the block destroys the threads, which joins them, so the flags and the count are
        // read after both have finished.
        std::vector<std::jthread> readers;
        for (int reader = 0; reader < 2; ++reader) {
            // The reader number is captured by value because the loop variable changes while the
            // threads run.
            readers.emplace_back([&, reader] {
                for (int round = 0; round < 20; ++round) {
                    PixPtr grey = decodedGreyImage(image_);
                    allSame[reader] = allSame[reader] && samePixels(*grey, *expected_);
                    // Spoils this thread's own copy. If the pixels were shared, a later round or
                    // the other thread would see them inverted.
                    pixInvert(grey.get(), grey.get());
                }
            });
        }
    }
    EXPECT_TRUE(allSame[0] && allSame[1]);
    EXPECT_EQ(decodedImageCount() - before, 1U);

    // Different images taking turns on two threads: more decodings, never a mix-up.
    allSame[0] = allSame[1] = true;
    {
        std::vector<std::jthread> readers;
        for (int reader = 0; reader < 2; ++reader) {
            readers.emplace_back([&, reader] {
                const auto& data = reader == 0 ? image_ : other;
                // The two images differ in size as well as in pixels, so getting the wrong one
                // always shows up as a mismatch.
                PIX& expected = reader == 0 ? *expected_ : *otherExpected;
                for (int round = 0; round < 20; ++round) {
                    allSame[reader] = allSame[reader] && samePixels(*decodedGreyImage(data), expected);
                }
            });
        }
    }
    // No count is checked here, because it depends on how the two threads happen to alternate.
    EXPECT_TRUE(allSame[0] && allSame[1]);
}

TEST(SharedImageDecoding, OverlappingScopesKeepTheImageUntilTheLastEnds) {
    const auto image = picture(64, 48);
    // Held by pointer so that the test can end this scope at a chosen moment.
    auto outer = std::make_unique<SharedImageDecoding>();
    auto before = decodedImageCount();
    {
        const SharedImageDecoding inner;
        decodedGreyImage(image);
    }
    decodedGreyImage(image);
    // The decoding made under the inner scope outlives it, since the outer one is still there, and
    // serves the second request.
    EXPECT_EQ(decodedImageCount() - before, 1U);
    outer.reset();
    before = decodedImageCount();
    decodedGreyImage(image);
    // With the last scope gone, the same bytes are decoded afresh.
    EXPECT_EQ(decodedImageCount() - before, 1U);
}

INSTANTIATE_TEST_SUITE_P(Formats, SharedImageDecodingTest,
                         ::testing::Values(Case{"Png", IFF_PNG}, Case{"Jpeg", IFF_JFIF_JPEG}),
                         corvane::test::CaseName());

}  // namespace
}  // namespace platform::vision
