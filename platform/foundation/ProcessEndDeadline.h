#pragma once

#include <chrono>
#include <condition_variable>
#include <mutex>
#include <thread>

namespace platform {

// A bound on the way out. While alive, a thread of its own waits: if the object is still
// alive when `grace` has passed, the process ends there with `status` (through _exit, so no
// destructor or exit handler runs), after one line in the log. Work that cannot be stopped
// (an engine's page layout has no stop point) then ends with the process instead of holding
// the quit for minutes; locks the process holds are released by the kernel with it.
// Destroying it in time disarms it. Any thread.
class ProcessEndDeadline {
public:
    ProcessEndDeadline(std::chrono::milliseconds grace, int status);
    ProcessEndDeadline(const ProcessEndDeadline&) = delete;
    ProcessEndDeadline& operator=(const ProcessEndDeadline&) = delete;
    ~ProcessEndDeadline();

private:
    std::mutex mutex_;
    std::condition_variable disarmed_;
    bool done_ = false;
    std::thread watcher_;
};

}  // namespace platform
