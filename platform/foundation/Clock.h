#pragma once

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstddef>
#include <mutex>
#include <stop_token>

namespace platform {

using Date = std::chrono::system_clock::time_point;

// Wall-clock time and system uptime. Uptime is monotonic and, like the system's uptime,
// does not advance while the machine is suspended.
class Clock {
public:
    virtual ~Clock() = default;
    virtual Date now() const = 0;
    virtual double systemUptime() const = 0;  // seconds

    // Blocks the calling thread until systemUptime() reaches `uptime`. Returns false, at
    // once, when `token` is stopped first. Every delay of the program waits through here,
    // so a clock that is moved by hand moves the delays with it.
    virtual bool sleepUntilUptime(double uptime, const std::stop_token& token) const;
};

// The real clocks: the system clock and CLOCK_MONOTONIC.
const Clock& systemClock();

// A clock that moves only when told to, for tests.
class ManualClock final : public Clock {
public:
    explicit ManualClock(Date start = Date{}, double uptime = 1000.0) : now_(start), uptime_(uptime) {}

    Date now() const override { return now_.load(); }
    double systemUptime() const override { return uptime_.load(); }

    void setNow(Date date) { now_.store(date); }
    void setUptime(double seconds);
    void advance(double seconds);

    // Sleepers wake when setUptime() or advance() moves the uptime far enough; no real
    // time passes.
    bool sleepUntilUptime(double uptime, const std::stop_token& token) const override;

    // The threads asleep on this clock right now. A test waits for its workers to be
    // asleep before it moves the clock, or the move could come before the sleep.
    std::size_t sleeperCount() const;
    bool waitForSleepers(std::size_t count,
                         std::chrono::milliseconds timeout = std::chrono::seconds(10)) const;

private:
    std::atomic<Date> now_;
    std::atomic<double> uptime_;
    mutable std::mutex mutex_;
    mutable std::condition_variable_any changed_;
    mutable std::size_t sleepers_ = 0;
};

}  // namespace platform
