/*
 * Turns a relative delay into an absolute deadline on the executors' clock, in seconds, and
 * reports a stopped token as a CancellationError.
 */
#include "platform/foundation/Sleep.h"

#include "platform/foundation/CancellationError.h"
#include "platform/foundation/MainExecutor.h"

namespace platform {

void sleepFor(std::chrono::nanoseconds delay, const std::stop_token& token) {
    checkCancellation(token);
    const Clock& clock = executorClock();
    const double deadline = clock.systemUptime() + std::chrono::duration<double>(delay).count();
    if (!clock.sleepUntilUptime(deadline, token)) throw CancellationError();
}

}  // namespace platform
