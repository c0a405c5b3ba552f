#pragma once

#include "platform/vision/images/PixPtr.h"

#include <cstdint>
#include <span>

namespace platform::vision {

// What decoding one JPEG may cost.
struct JpegLimits {
    // A progressive JPEG may hold any number of scans, and each one is a pass over every
    // block of the image, however little it carries: a small file of thousands of empty
    // scans over a large image costs minutes of decoding. No encoder writes more than a few
    // dozen, so a file past this many is refused.
    int scans = 300;
    // The decoding work, counted as the image's pixels once per scan: thirty scans of the
    // largest image taken, the full number of scans for images of ten million pixels or less.
    std::int64_t scanPixels = 3'000'000'000;
    // A scan with less data than its blocks can be coded in (a bit a block for DC
    // coefficients, a byte per longest run of empty blocks for the others) is decoded from
    // nothing, the decoder filling in zeros, at a whole scan's work: twenty scan headers
    // without data over a large image, a file of a few hundred bytes, cost twenty passes and
    // a gigabyte. A file cut short ends in one such scan; a file with more is refused.
    int scansWithoutData = 1;
    // The decoder's own buffers (a progressive file's coefficients are kept whole until its
    // last scan). The largest colour image takes less than this.
    long memory = 1L << 30;
};

// Whether encoded image data starts like a JPEG file.
bool isJpeg(std::span<const std::uint8_t> data);

// Decodes JPEG data with libjpeg rather than through Leptonica, which leaves libjpeg to
// print its complaints on standard error and puts no bound on the work of a progressive
// file; here its messages go to the decoders' log, and the work of every scan is counted
// against `limits` before any is decoded. The image is 8-bit grey for a grey
// file and 32-bit colour otherwise (CMYK files turned into RGB). Throws (Foundation form)
// VNErrorInvalidImage for damaged data, a size outside the limits of decodeImage, more
// scans, work or decoder memory than `limits` allow; VNErrorOutOfMemory.
PixPtr decodeJpeg(std::span<const std::uint8_t> data, const JpegLimits& limits = {});

}  // namespace platform::vision
