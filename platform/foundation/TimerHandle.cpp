/*
 * Runs a timer's work and tells the caller whether to go on, with a mutex guarding the work and
 * the active flag.
 */
#include "platform/foundation/TimerHandle.h"

namespace platform {

void TimerHandle::cancel() const {
    if (state_) state_->cancel();
}

bool TimerHandle::isActive() const { return state_ && state_->isActive(); }

bool TimerHandle::State::fire() {
    std::function<void()> work;
    {
        const std::lock_guard lock(mutex_);
        if (!active_) return false;
        if (repeating_) {
            // A copy, because cancel() may empty work_ while this call is still running it.
            work = work_;
        } else {
            work = std::move(work_);
            work_ = nullptr;
            active_ = false;
        }
    }
    // Run outside the lock: the work may cancel its own timer.
    work();
    const std::lock_guard lock(mutex_);
    return active_;
}

void TimerHandle::State::cancel() {
    // Outlives the lock below, so whatever the work holds is destroyed with the mutex free and may
    // call back into this timer.
    std::function<void()> dropped;
    {
        const std::lock_guard lock(mutex_);
        active_ = false;
        dropped = std::move(work_);
        work_ = nullptr;
    }
}

bool TimerHandle::State::isActive() const {
    const std::lock_guard lock(mutex_);
    return active_;
}

}  // namespace platform
