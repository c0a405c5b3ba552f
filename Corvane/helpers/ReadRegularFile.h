#pragma once

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <vector>

namespace corvane::helpers {

// The whole content of a regular file, read once, of at most `maximumSize` bytes. Symbolic
// links are followed, but only to a regular file: a folder, a pipe, a socket or a device is
// refused without a byte being read, so a path handed in from outside can neither block the
// reader on a pipe with no writer nor stream a device's endless data. Throws platform::Error
// in the POSIX domain: the error of open or read, EISDIR for a folder, EINVAL for any other
// kind of file, EFBIG for a file larger than `maximumSize` (also one that grows past it
// while it is read).
std::vector<std::uint8_t> readRegularFile(const std::filesystem::path& file, std::size_t maximumSize);

}  // namespace corvane::helpers
