/*
 * Provides the system's clock and a hand-moved one, each with a sleep that ends at a given uptime
 * or on a stop request. The manual clock's sleepers and waitForSleepers share one mutex and
 * condition variable; a change of uptime or sleeper count notifies them all, and each checks its
 * own condition again.
 */
#include "platform/foundation/Clock.h"

#include <ctime>

namespace platform {
namespace {

class SystemClock final : public Clock {
public:
    Date now() const override { return std::chrono::system_clock::now(); }
    double systemUptime() const override {
        timespec ts{};
        clock_gettime(CLOCK_MONOTONIC, &ts);
        return static_cast<double>(ts.tv_sec) + static_cast<double>(ts.tv_nsec) / 1e9;
    }
};

}  // namespace

bool Clock::sleepUntilUptime(double uptime, const std::stop_token& token) const {
    // Nothing ever notifies this variable: it only gives a wait that the stop token can cut
    // short. The loop re-reads the uptime because the wait itself runs on steady_clock.
    std::mutex mutex;
    std::condition_variable_any never;
    std::unique_lock lock(mutex);
    while (!token.stop_requested()) {
        const double remaining = uptime - systemUptime();
        if (remaining <= 0) return true;
        never.wait_for(lock, token, std::chrono::duration<double>(remaining), [] { return false; });
    }
    return false;
}

const Clock& systemClock() {
    static const SystemClock clock;
    return clock;
}

void ManualClock::setUptime(double seconds) {
    {
        // The value is atomic, yet it is stored under the mutex: otherwise it could change between
        // a sleeper's check and its wait, and the wake-up would be lost.
        const std::lock_guard lock(mutex_);
        uptime_.store(seconds);
    }
    changed_.notify_all();
}

void ManualClock::advance(double seconds) {
    {
        const std::lock_guard lock(mutex_);
        uptime_.store(uptime_.load() + seconds);
        now_.store(now_.load() +
                   std::chrono::duration_cast<Date::duration>(std::chrono::duration<double>(seconds)));
    }
    changed_.notify_all();
}

bool ManualClock::sleepUntilUptime(double uptime, const std::stop_token& token) const {
    std::unique_lock lock(mutex_);
    ++sleepers_;
    // Tells waitForSleepers about the new sleeper. The mutex stays held until the wait releases
    // it, so whoever sees the count can move the clock without missing this thread.
    changed_.notify_all();
    const bool reached = changed_.wait(lock, token, [&] { return uptime_.load() >= uptime; });
    --sleepers_;
    changed_.notify_all();
    return reached;
}

std::size_t ManualClock::sleeperCount() const {
    const std::lock_guard lock(mutex_);
    return sleepers_;
}

bool ManualClock::waitForSleepers(std::size_t count, std::chrono::milliseconds timeout) const {
    std::unique_lock lock(mutex_);
    return changed_.wait_for(lock, timeout, [&] { return sleepers_ >= count; });
}

}  // namespace platform
