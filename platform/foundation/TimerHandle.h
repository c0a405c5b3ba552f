#pragma once

#include <functional>
#include <memory>
#include <mutex>

namespace platform {

// The handle of a timer on the main executor. Letting the handle go does not stop the
// timer; cancel() does, and it drops the timer's work (and whatever that work holds) at
// once rather than when the deadline comes.
class TimerHandle {
public:
    TimerHandle() = default;

    // Stops the timer; a repeating one fires no more. May be called from any thread and
    // from inside the timer's own work. Cancelling twice, or after a one-shot timer fired,
    // does nothing.
    void cancel() const;

    // True until a one-shot timer has fired, or until the timer is cancelled.
    bool isActive() const;

    // The timer's shared state: the executor fires it, the handle cancels it.
    class State {
    public:
        State(std::function<void()> work, bool repeating) : work_(std::move(work)), repeating_(repeating) {}

        // Runs the work unless cancelled; returns whether a repeating timer goes on.
        bool fire();
        void cancel();
        bool isActive() const;

    private:
        mutable std::mutex mutex_;
        std::function<void()> work_;
        bool repeating_;
        bool active_ = true;
    };

    explicit TimerHandle(std::shared_ptr<State> state) : state_(std::move(state)) {}

private:
    std::shared_ptr<State> state_;
};

}  // namespace platform
