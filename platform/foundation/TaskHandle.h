#pragma once

#include <condition_variable>
#include <exception>
#include <memory>
#include <mutex>
#include <stop_token>

namespace platform {

// The handle of work given to a worker pool. Letting it go neither stops nor waits for
// the work.
class TaskHandle {
public:
    TaskHandle() = default;

    // Stops the work's stop token. The work ends when it next looks at the token (a sleep
    // or a wait at the execution gate does at once).
    void cancel() const;
    bool isCancelled() const;

    bool isFinished() const;

    // Blocks until the work has ended, then rethrows what the work threw, if anything
    // (CancellationError for work cancelled before it started).
    void wait() const;

    // Shared between the handle and the pool.
    class State {
    public:
        std::stop_token token() const { return stop_.get_token(); }
        void requestStop() { stop_.request_stop(); }
        bool stopRequested() const { return stop_.stop_requested(); }
        void finish(std::exception_ptr error);
        bool isFinished() const;
        void wait() const;

    private:
        std::stop_source stop_;
        mutable std::mutex mutex_;
        mutable std::condition_variable finished_;
        bool done_ = false;
        std::exception_ptr error_;
    };

    explicit TaskHandle(std::shared_ptr<State> state) : state_(std::move(state)) {}

private:
    std::shared_ptr<State> state_;
};

}  // namespace platform
