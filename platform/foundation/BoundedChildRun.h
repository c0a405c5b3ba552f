#pragma once

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <span>
#include <stop_token>
#include <string>
#include <vector>

namespace platform {

// What a child run may take before it is ended.
struct ChildRunLimits {
    std::chrono::milliseconds time{30'000};
    std::size_t outputBytes = 64 * 1024 * 1024;
};

// How a bounded child run ended, and what the child wrote.
struct BoundedChildRun {
    enum class Ending {
        exited,             // the child ended by itself (or by a signal of someone else's)
        outOfTime,          // killed when the time limit passed
        outputTooLarge,     // killed when its output passed the limit
    };

    Ending ending = Ending::exited;
    // Once it exited: its exit code, or 128 plus the signal that ended it.
    int exitStatus = 0;
    // Everything it wrote to its standard output, up to the limit.
    std::vector<std::uint8_t> output;
};

// Runs `executable` (an absolute path, no shell, no PATH) with `arguments` to its end, with
// `input` as its standard input and its standard output collected, and blocks the calling
// thread until then. Work that can run away from us is done this way: a child can always be
// ended, whatever library code it is stuck in, which a thread cannot.
//
// The input is handed over as a sealed in-memory file, so the child reads it at its own pace
// and this side never blocks writing to it. The child is killed (SIGKILL) and reaped when the
// time limit passes, when its output passes the limit, and when `stopToken` is stopped; the
// stop wakes the wait at once, and the run then throws CancellationError. No child outlives
// the call. Throws platform::Error (POSIX domain) when the child cannot be started. Any thread.
BoundedChildRun runBoundedChild(const std::filesystem::path& executable, const std::vector<std::string>& arguments,
                                std::span<const std::uint8_t> input, const ChildRunLimits& limits,
                                const std::stop_token& stopToken);

}  // namespace platform
