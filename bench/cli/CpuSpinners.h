#pragma once

#include <sys/types.h>

#include <string_view>
#include <vector>

namespace corvane::bench {

// The argument, followed by the parent's process id, that makes this program one spinner.
inline constexpr std::string_view kSpinArgument = "--spin-for-busy-mode";

// A spinner's whole life: it keeps one CPU busy until it is killed, or at once when `parent`
// is not (or no longer) its parent. Never returns.
[[noreturn]] void spinUntilKilled(pid_t parent);

// The CPUs the system has online, at least 1.
int onlineProcessors();

// Keeps the machine busy while it lives: `count` processes of this program, each spinning at
// the default priority, so that the benchmark competes for the CPUs as on a machine busy
// with other work. They are killed and reaped when the object goes, and die with this
// process if it ends first. Throws std::runtime_error when one cannot be started (those
// already started are stopped).
class CpuSpinners {
public:
    explicit CpuSpinners(int count);
    ~CpuSpinners();
    CpuSpinners(const CpuSpinners&) = delete;
    CpuSpinners& operator=(const CpuSpinners&) = delete;

    int count() const { return static_cast<int>(children_.size()); }

private:
    void stop();

    std::vector<pid_t> children_;
};

}  // namespace corvane::bench
