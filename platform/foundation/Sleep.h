#pragma once

#include <chrono>
#include <stop_token>

namespace platform {

// Blocks the calling worker thread for `delay` on the executors' clock (executorClock()).
// Throws CancellationError when `token` is stopped, before the sleep or during it, at the
// moment it is stopped. Never call it on the main thread.
void sleepFor(std::chrono::nanoseconds delay, const std::stop_token& token);

}  // namespace platform
