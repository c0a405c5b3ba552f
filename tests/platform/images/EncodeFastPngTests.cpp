/*
 * Encodes 32-bit pixels to PNG and decodes them again to see that the picture and its text chunk
 * come back unchanged. Rgb32Buffer supplies both sides of the comparison: a view of part of its
 * memory for the encoder, and the RGBA bytes a decoder should give for the same part. One picture
 * is a crop out of a wider one, one is noise that hardly compresses, and a table of bad arguments
 * must each be refused with an exception.
 */
#include "platform/images/EncodeFastPng.h"
#include "platform/images/FindPngTextChunk.h"
#include "platform/images/ScreenCaptureRectText.h"
#include "tests/platform/images/LibPng.h"
#include "tests/platform/images/ScreenCaptureRectIn.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <random>
#include <sstream>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

namespace platform::images {
namespace {

using test::decodePng;
using TextChunks = std::vector<std::pair<std::string, std::string>>;

// A picture as Qt keeps RGB32 in memory: a 32-bit word per pixel in the machine's byte order,
// rows `rowWords` words apart. The unused top byte and the words past a row's end hold
// values that must never show in an encoded part of it.
class Rgb32Buffer {
public:
    // `rowWords` must be at least `width`; what it has beyond that is padding at the end of each
    // row.
    Rgb32Buffer(std::uint32_t width, std::uint32_t height, std::uint32_t rowWords)
        : width_(width), height_(height), rowWords_(rowWords), words_(std::size_t{rowWords} * height, 0x5a5a5a5aU) {}

    void set(std::uint32_t x, std::uint32_t y, std::uint8_t red, std::uint8_t green, std::uint8_t blue) {
        // Red 1, green 2 and blue 3 are stored as 0xa7010203.
        words_[std::size_t{y} * rowWords_ + x] = 0xa7000000U | (std::uint32_t{red} << 16) | (std::uint32_t{green} << 8) | blue;
    }

    // The part of the picture at (`left`, `top`), read where it lies.
    Rgb32Pixels part(std::uint32_t left, std::uint32_t top, std::uint32_t width, std::uint32_t height) const {
        // The result points into `words_`, so the buffer must outlive it. With rows of 12 words,
        // the part at (2, 1) starts at word 14, and its rows stay 48 bytes apart however narrow it
        // is.
        return {reinterpret_cast<const std::uint8_t*>(words_.data() + std::size_t{top} * rowWords_ + left),
                std::size_t{rowWords_} * 4, width, height};
    }
    Rgb32Pixels whole() const { return part(0, 0, width_, height_); }

    // What a decoder should give for that part: RGBA, opaque.
    std::vector<std::uint8_t> rgba(std::uint32_t left, std::uint32_t top, std::uint32_t width, std::uint32_t height) const {
        std::vector<std::uint8_t> pixels;
        for (std::uint32_t y = top; y < top + height; ++y) {
            for (std::uint32_t x = left; x < left + width; ++x) {
                const std::uint32_t word = words_[std::size_t{y} * rowWords_ + x];
                // Shifting the word's value, rather than reading its bytes, gives the same
                // channels on any byte order. The top byte is dropped and replaced by full
                // opacity.
                pixels.insert(pixels.end(), {static_cast<std::uint8_t>(word >> 16), static_cast<std::uint8_t>(word >> 8),
                                             static_cast<std::uint8_t>(word), 0xff});
            }
        }
        return pixels;
    }

private:
    std::uint32_t width_;
    std::uint32_t height_;
    std::uint32_t rowWords_;
    std::vector<std::uint32_t> words_;
};

using test::rectIn;

TEST(EncodeFastPng, APartOfAWiderPictureComesBackExactlyWithItsTextChunkRightAfterTheHeader) {
    // Nine pixels in rows of 12 words leave three words of padding per row.
    Rgb32Buffer buffer(9, 6, 12);
    for (std::uint32_t y = 0; y < 6; ++y) {
        for (std::uint32_t x = 0; x < 9; ++x) {
            // Red depends on the column alone and green on the row alone, and no value overflows a
            // byte, so a part taken from the wrong place cannot match.
            buffer.set(x, y, static_cast<std::uint8_t>(x * 29), static_cast<std::uint8_t>(y * 47),
                       static_cast<std::uint8_t>(200 - x - y * 9));
        }
    }
    // The part leaves out pixels on all four sides. The text is independent of its position and
    // must be carried as given.
    const std::string png = encodeFastPng(buffer.part(2, 1, 5, 4), kScreenCaptureRectKeyword, "800,0,5,4");

    // The signature (8), the chunk's length and type (8) and the width and height (8) come before
    // bit depth and colour type.
    EXPECT_EQ(png.substr(24, 2), std::string("\x08\x02", 2)) << "8-bit RGB, no alpha";
    // IHDR takes 25 bytes after the 8 of the signature; the next 4 hold the following chunk's
    // length, and then comes its type.
    EXPECT_EQ(png.substr(33 + 4, 4), "tEXt") << "the chunk after the 33 bytes of signature and IHDR";
    const auto decoded = decodePng(png);
    EXPECT_EQ(decoded.width, 5U);
    EXPECT_EQ(decoded.height, 4U);
    EXPECT_EQ(decoded.rgba, buffer.rgba(2, 1, 5, 4));
    EXPECT_EQ(decoded.texts, (TextChunks{{std::string(kScreenCaptureRectKeyword), "800,0,5,4"}}));
    EXPECT_EQ(rectIn(png), "800,0,5,4");
}

// Noise packs worse than anything on a screen: the output outgrows libpng's buffers many
// times over and still decodes to the same pixels.
TEST(EncodeFastPng, APictureThatPacksBadlyStillComesBackExactly) {
    constexpr std::uint32_t width = 640;
    constexpr std::uint32_t height = 400;
    Rgb32Buffer buffer(width, height, width);
    // A fixed seed gives the same noise on every run.
    std::mt19937 random(25);
    for (std::uint32_t y = 0; y < height; ++y) {
        for (std::uint32_t x = 0; x < width; ++x) {
            const auto value = random();
            buffer.set(x, y, static_cast<std::uint8_t>(value), static_cast<std::uint8_t>(value >> 8),
                       static_cast<std::uint8_t>(value >> 16));
        }
    }
    const std::string png = encodeFastPng(buffer.whole(), "k", "");
    // The raw channels are 640 x 400 x 3 = 768000 bytes. A larger file proves that the output
    // really was too big for small buffers.
    EXPECT_GT(png.size(), std::size_t{width} * height * 3) << "noise does not pack";
    const auto decoded = decodePng(png);
    EXPECT_EQ(decoded.rgba, buffer.rgba(0, 0, width, height));
    // An empty text must still produce its chunk.
    EXPECT_EQ(decoded.texts, (TextChunks{{"k", ""}}));
}

struct Refused {
    const char* name;
    Rgb32Pixels pixels;
    std::string keyword;
    std::string text;
};

class EncodeFastPngRefuses : public ::testing::TestWithParam<Refused> {};

TEST_P(EncodeFastPngRefuses, WhatMakesNoPicture) {
    EXPECT_THROW(encodeFastPng(GetParam().pixels, GetParam().keyword, GetParam().text), std::invalid_argument);
}

// Two rows of two pixels, 8 bytes each. The table's rows keep pointers into this vector, so it
// must be defined before them and live as long.
const std::vector<std::uint32_t> kFourPixels(4, 0xffffffffU);
const auto* const kBytes = reinterpret_cast<const std::uint8_t*>(kFourPixels.data());

// Each row breaks one thing in an otherwise valid call of 2 x 2 pixels, 8 bytes per row, "k" and
// "t". The text with a NUL gives its length, since it would otherwise end at "a".
INSTANTIATE_TEST_SUITE_P(
    Cases, EncodeFastPngRefuses,
    ::testing::Values(Refused{"NoPixels", {nullptr, 8, 2, 2}, "k", "t"}, Refused{"NoWidth", {kBytes, 8, 0, 2}, "k", "t"},
                      Refused{"NoHeight", {kBytes, 8, 2, 0}, "k", "t"},
                      Refused{"RowsShorterThanThePicture", {kBytes, 7, 2, 2}, "k", "t"},
                      Refused{"NoKeyword", {kBytes, 8, 2, 2}, "", "t"},
                      Refused{"KeywordWithALeadingSpace", {kBytes, 8, 2, 2}, " k", "t"},
                      Refused{"TextWithANul", {kBytes, 8, 2, 2}, "k", std::string("a\0b", 3)}),
    [](const auto& row) { return std::string(row.param.name); });

}  // namespace
}  // namespace platform::images
