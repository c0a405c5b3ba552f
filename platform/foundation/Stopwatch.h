#pragma once

#include <cstdint>

namespace platform {

// The time gone by since it was made, on the executors' clock (executorClock()), so that a
// test's manual clock moves it as it moves every delay. Copies keep the same start.
class Stopwatch {
public:
    Stopwatch();

    // Whole milliseconds, rounded towards zero.
    std::int64_t elapsedMilliseconds() const;

private:
    double startUptime_;
};

}  // namespace platform
