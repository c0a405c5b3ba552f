#pragma once

#include "platform/foundation/Clock.h"
#include "platform/foundation/MainExecutor.h"

#include <chrono>
#include <condition_variable>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <map>
#include <mutex>
#include <optional>
#include <thread>
#include <utility>

namespace platform {

// A main executor for tests. Nothing runs until the test asks: runUntilIdle() runs the
// work that is due, advance() moves the manual clock and runs each piece of work at its
// own deadline, in deadline order (ties in the order they were queued). A 900-second
// timer therefore fires in microseconds, and always in the same order.
//
// Work may be posted from any thread. The thread that made the executor is its main thread.
class ManualExecutor final : public MainExecutor {
public:
    explicit ManualExecutor(ManualClock& clock);

    void post(Work work) override;
    void postAfter(Duration delay, Work work) override;
    bool isCurrentThread() const override { return std::this_thread::get_id() == mainThread_; }
    const Clock& clock() const override { return clock_; }

    // Runs everything due at the clock's present uptime, including work that this work
    // posts. Returns how many pieces ran.
    std::size_t runUntilIdle();

    // Runs what is due, again and again, until `done` holds (asked first, and after each
    // round): for work that other threads post while the test waits, which wakes the wait
    // at once. The clock stands still, so timers wait for advance(). False once `limit`
    // of real time has passed without `done`; the limit only keeps a broken test from
    // hanging.
    bool runUntil(const std::function<bool()>& done, std::chrono::milliseconds limit);

    // Moves the clock forward by `duration`, stopping at each deadline on the way to run
    // what is due there. Returns how many pieces ran.
    std::size_t advance(Duration duration);

    // Work queued and not yet run (cancelled timers included until their deadline).
    std::size_t pendingCount() const;

    // The earliest deadline queued, as an uptime.
    std::optional<double> nextDeadline() const;

private:
    using Key = std::pair<double, std::uint64_t>;  // deadline, then arrival
    std::optional<std::pair<Key, Work>> takeDue(double until);
    bool hasDueWork() const;  // with mutex_ held

    ManualClock& clock_;
    std::thread::id mainThread_;
    mutable std::mutex mutex_;
    std::condition_variable posted_;
    std::map<Key, Work> queue_;
    std::uint64_t arrivals_ = 0;
};

}  // namespace platform
