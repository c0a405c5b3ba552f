/*
 * Passes the handle's calls on to the state it shares with the pool. A handle without a state
 * counts as finished and not cancelled, and waiting on it returns at once.
 */
#include "platform/foundation/TaskHandle.h"

namespace platform {

void TaskHandle::cancel() const {
    if (state_) state_->requestStop();
}

bool TaskHandle::isCancelled() const { return state_ && state_->stopRequested(); }

bool TaskHandle::isFinished() const { return !state_ || state_->isFinished(); }

void TaskHandle::wait() const {
    if (state_) state_->wait();
}

void TaskHandle::State::finish(std::exception_ptr error) {
    {
        const std::lock_guard lock(mutex_);
        done_ = true;
        error_ = std::move(error);
    }
    finished_.notify_all();
}

bool TaskHandle::State::isFinished() const {
    const std::lock_guard lock(mutex_);
    return done_;
}

void TaskHandle::State::wait() const {
    std::unique_lock lock(mutex_);
    finished_.wait(lock, [&] { return done_; });
    // The error stays stored, so each wait() on failed work throws it again.
    if (error_) std::rethrow_exception(error_);
}

}  // namespace platform
