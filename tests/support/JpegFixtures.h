#pragma once

#include <leptonica/allheaders.h>

#include <cstdint>
#include <vector>

namespace corvane::test {

// The most scans emptyScansJpeg writes: the DC scan, then each of the 63 AC coefficients
// sent in a band of its own, first at its top bit and then refined one bit at a time.
inline constexpr int kMostEmptyScans = 1 + 63 * 11;

// A progressive JPEG of a flat grey plane (`width` x `height`) in `scans` scans: the first
// holds the whole image, every later one nothing at all, yet a decoder passes over every
// block of the image for each. Made with libjpeg and a scan script of its own.
std::vector<std::uint8_t> emptyScansJpeg(int width, int height, int scans);

// The same file with the data of every scan taken out, only their headers left: a few
// hundred bytes, whatever the image's size, as a file made to cost a decoder work.
std::vector<std::uint8_t> withoutScanData(const std::vector<std::uint8_t>& jpeg);

// A 32-bit colour image written as a CMYK JPEG the way Adobe's programs write one: the inks
// stored inverted, with Adobe's marker saying so.
std::vector<std::uint8_t> cmykJpeg(PIX& colour);

}  // namespace corvane::test
