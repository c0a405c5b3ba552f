/*
 * Keeps only the starting uptime in seconds; 1.2345 seconds later the answer is 1234.
 */
#include "platform/foundation/Stopwatch.h"

#include "platform/foundation/MainExecutor.h"

namespace platform {

Stopwatch::Stopwatch() : startUptime_(executorClock().systemUptime()) {}

std::int64_t Stopwatch::elapsedMilliseconds() const {
    return static_cast<std::int64_t>((executorClock().systemUptime() - startUptime_) * 1000.0);
}

}  // namespace platform
