#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

namespace platform {

// Everything left to read on `descriptor`, read up to its end; a read a signal interrupts is
// tried again. Throws a POSIX error (see PosixError): read's own, or EFBIG once more than
// `limit` bytes come, and no more than `limit` + 1 bytes are ever taken from the descriptor,
// so an endless source costs no more than the limit. The descriptor stays open.
std::vector<std::uint8_t> readAll(int descriptor, std::size_t limit);

}  // namespace platform
