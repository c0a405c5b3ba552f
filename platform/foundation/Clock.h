#pragma once

#include <atomic>
#include <chrono>

namespace platform {

using Date = std::chrono::system_clock::time_point;

// Wall-clock time and system uptime. Uptime is monotonic and, like the system's uptime,
// does not advance while the machine is suspended.
class Clock {
public:
    virtual ~Clock() = default;
    virtual Date now() const = 0;
    virtual double systemUptime() const = 0;  // seconds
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
    void setUptime(double seconds) { uptime_.store(seconds); }
    void advance(double seconds);

private:
    std::atomic<Date> now_;
    std::atomic<double> uptime_;
};

}  // namespace platform
