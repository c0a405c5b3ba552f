/*
 * Starts a watcher thread that sleeps on a condition variable until the destructor sets the shared
 * flag or the grace runs out.
 */
#include "platform/foundation/ProcessEndDeadline.h"

#include "platform/foundation/Log.h"

#include <string>

#include <unistd.h>

namespace platform {

ProcessEndDeadline::ProcessEndDeadline(std::chrono::milliseconds grace, int status) {
    watcher_ = std::thread([this, grace, status] {
        std::unique_lock lock(mutex_);
        // The predicate catches a flag set before the wait began and ignores spurious wake-ups.
        if (disarmed_.wait_for(lock, grace, [this] { return done_; })) return;
        Logger::forCategory("Termination")
            .notice({"Work still under way after " + std::to_string(grace.count()) +
                     " ms of the way out; the process ends without waiting for it"});
        ::_exit(status);
    });
}

ProcessEndDeadline::~ProcessEndDeadline() {
    {
        const std::lock_guard lock(mutex_);
        done_ = true;
    }
    // The mutex is free by now, which the watcher needs to wake and be joined.
    disarmed_.notify_one();
    watcher_.join();
}

}  // namespace platform
