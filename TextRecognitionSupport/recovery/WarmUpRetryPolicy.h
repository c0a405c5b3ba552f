#pragma once

#include <cstddef>
#include <optional>
#include <vector>

namespace corvane {

// When to try the start-up warm-up again after it missed the primary path: each miss
// takes the next delay, until they are used up; a warm-up that ran the primary path
// starts the schedule over. One per process, held by the recognition driver.
struct WarmUpRetryPolicy {
    std::vector<double> delays = defaultDelays();  // seconds, in the order they are used
    std::size_t retries = 0;                       // delays handed out since the primary path last ran

    // 60 s, 5 min, 15 min.
    static const std::vector<double>& defaultDelays();

    // The delay before the next retry, or nothing when no retry is to be scheduled.
    std::optional<double> nextDelay(bool didRunPrimaryPath);

    bool operator==(const WarmUpRetryPolicy&) const = default;
};

}  // namespace corvane
