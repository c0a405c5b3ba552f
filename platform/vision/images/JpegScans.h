#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

namespace platform::vision {

// One scan of a JPEG file, as its markers lay it out.
struct JpegScan {
    std::vector<int> components;  // the identifiers of the components it covers
    int spectralStart = 0;        // 0: it carries DC coefficients (or, sequential, all of them)
    std::size_t dataBytes = 0;    // its entropy-coded data, restart markers included
};

// The scans of JPEG data, found by walking its markers without decoding anything, so that
// their work can be counted before a decoder spends it. Bytes between markers are passed
// over as libjpeg passes over them; the walk stops at the end of the image, or where a
// segment runs past the data (a decoder goes no further either).
std::vector<JpegScan> jpegScans(std::span<const std::uint8_t> data);

}  // namespace platform::vision
