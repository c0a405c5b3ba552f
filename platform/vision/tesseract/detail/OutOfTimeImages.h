#pragma once

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <deque>
#include <mutex>
#include <span>

namespace platform::vision {

// The images whose reading ran out of time lately. The recovery layer tries an image that
// failed on every other model and backend in turn; each of those readings would run out of
// time as well, holding the execution gate for as many deadlines as there are attempts. An
// image remembered here is given up at once instead. Images are known by their size and a
// hash of their bytes; the last few are kept, each for a while. Safe to use from any thread.
class OutOfTimeImages {
public:
    using Clock = std::chrono::steady_clock;

    static constexpr std::size_t kRemembered = 8;
    static constexpr std::chrono::minutes kRememberedFor{30};

    void add(std::span<const std::uint8_t> image, Clock::time_point now = Clock::now());
    bool contains(std::span<const std::uint8_t> image, Clock::time_point now = Clock::now()) const;

private:
    struct Entry {
        std::size_t size;
        std::size_t hash;
        Clock::time_point added;
    };
    static Entry entryFor(std::span<const std::uint8_t> image, Clock::time_point now);

    mutable std::mutex mutex_;
    std::deque<Entry> entries_;
};

}  // namespace platform::vision
