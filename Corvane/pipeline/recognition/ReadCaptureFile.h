#pragma once

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <vector>

namespace corvane::pipeline {

// The largest capture file the capture handlers read. Recognition takes images of at most
// 100 million pixels; even as a PNG of four bytes a pixel that does not compress at all,
// such an image is about 400 MB (the row filters and deflate's framing add under one per
// cent). A larger file holds no image that could be read, and a capture of today's largest
// screens (8K, 33 million pixels) stays near 100 MB at worst.
inline constexpr std::size_t kMaximumCaptureFileSize = std::size_t{512} << 20;

// The screenshot tool's file, read whole for a capture handler: a regular file of at most
// kMaximumCaptureFileSize bytes. Anything else is refused unread and, like a failed read,
// thrown as the POSIX error readRegularFile names.
std::vector<std::uint8_t> readCaptureFile(const std::filesystem::path& captureFile);

}  // namespace corvane::pipeline
