#pragma once

#include <cstddef>
#include <deque>
#include <mutex>
#include <optional>
#include <stop_token>
#include <string>

namespace corvane {

// Lets the readings of the process run one at a time, strictly in the order they asked:
// a lock with an owner token and a first-come-first-served queue. There is no time-out
// and no priority; a waiter leaves the queue only by being granted the gate or by having
// its stop token stopped.
//
// The gate is held as a token, not by a running thread: the holder reads outside the
// gate's lock, so releases and cancellations are taken at any time.
class RecognitionExecutionGate {
public:
    using Token = std::string;

    // Releases a granted token exactly once: by release(), or else when the guard goes.
    class Guard {
    public:
        Guard(RecognitionExecutionGate& gate, Token token) : gate_(&gate), token_(std::move(token)) {}
        ~Guard() { release(); }
        Guard(Guard&& other) noexcept;
        Guard& operator=(Guard&& other) noexcept;
        Guard(const Guard&) = delete;
        Guard& operator=(const Guard&) = delete;

        const Token& token() const { return token_; }
        void release();

    private:
        RecognitionExecutionGate* gate_;
        Token token_;
    };

    RecognitionExecutionGate() = default;
    RecognitionExecutionGate(const RecognitionExecutionGate&) = delete;
    RecognitionExecutionGate& operator=(const RecognitionExecutionGate&) = delete;

    // The process-wide gate, made on first use and never destroyed.
    static RecognitionExecutionGate& shared();

    // Blocks the calling worker thread until the gate is its, then returns a fresh token
    // that names it as owner. Throws platform::CancellationError when `stopToken` is
    // stopped before the call (nothing is queued), while waiting (the waiter leaves the
    // queue), or by the time the gate is granted (the gate passes straight on to the next
    // waiter). Calling it on the main thread is a programming error that stops the process.
    Token acquire(std::stop_token stopToken);

    // Gives the gate back, to the first waiter when there is one. Does nothing unless
    // `token` is the present owner, so a second release cannot free another holder's gate.
    void release(const Token& token);

    // The present owner and the number of waiters; for diagnostics and tests.
    std::optional<Token> owner() const;
    std::size_t waiterCount() const;

private:
    struct Waiter;

    void releaseLocked(const Token& token);
    void cancel(Waiter& waiter);
    static void requireWorkerThread();

    mutable std::mutex mutex_;
    std::optional<Token> owner_;
    std::deque<Waiter*> waiters_;
};

}  // namespace corvane
