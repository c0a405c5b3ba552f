/*
 * Grows one buffer chunk by chunk until read reports the end, asking for at most one byte beyond
 * the limit.
 */
#include "platform/foundation/ReadAll.h"

#include "platform/foundation/PosixError.h"

#include <cerrno>
#include <unistd.h>

namespace platform {
namespace {

constexpr std::size_t kChunk = 64 * 1024;

ssize_t readRetryingInterrupts(int descriptor, std::uint8_t* into, std::size_t size) {
    for (;;) {
        const ssize_t count = ::read(descriptor, into, size);
        if (count >= 0 || errno != EINTR) return count;
    }
}

}  // namespace

std::vector<std::uint8_t> readAll(int descriptor, std::size_t limit) {
    std::vector<std::uint8_t> data;
    for (;;) {
        // One byte past the limit is all it takes to know there is too much.
        const std::size_t room = limit - data.size();
        // With a limit of 10 and 4 bytes held, room is 6 and 7 are asked for; a seventh makes 11
        // and throws below. That throw also keeps the subtraction above from wrapping.
        const std::size_t wanted = room < kChunk ? room + 1 : kChunk;
        const std::size_t size = data.size();
        data.resize(size + wanted);
        const ssize_t count = readRetryingInterrupts(descriptor, data.data() + size, wanted);
        if (count < 0) throwPosixError(errno);
        // Cuts off the part of the chunk that read left unfilled.
        data.resize(size + static_cast<std::size_t>(count));
        if (count == 0) return data;
        if (data.size() > limit) throwPosixError(EFBIG);
    }
}

}  // namespace platform
