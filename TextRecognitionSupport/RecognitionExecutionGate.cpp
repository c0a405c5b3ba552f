#include "TextRecognitionSupport/RecognitionExecutionGate.h"

#include "platform/foundation/CancellationError.h"
#include "platform/foundation/Log.h"
#include "platform/foundation/MainExecutor.h"
#include "platform/foundation/Uuid.h"

#include <algorithm>
#include <condition_variable>
#include <cstdlib>
#include <utility>

namespace corvane {

// A queued acquirer. It lives on the acquirer's stack; the queue points at it. Its state
// changes once, under the gate's lock, from waiting to granted or cancelled.
struct RecognitionExecutionGate::Waiter {
    enum class State { waiting, granted, cancelled };

    explicit Waiter(Token id) : token(std::move(id)) {}

    Token token;
    State state = State::waiting;
    std::condition_variable_any changed;
};

RecognitionExecutionGate& RecognitionExecutionGate::shared() {
    // Never destroyed: worker threads may still hold or wait for it while the process exits.
    static auto* gate = new RecognitionExecutionGate();
    return *gate;
}

RecognitionExecutionGate::Token RecognitionExecutionGate::acquire(std::stop_token stopToken) {
    requireWorkerThread();
    std::unique_lock lock(mutex_);
    platform::checkCancellation(stopToken);
    Token token = platform::makeUUIDString();
    if (!owner_) {
        owner_ = token;
        return token;
    }
    Waiter waiter(token);
    waiters_.push_back(&waiter);
    // The wait registers its stop callback and looks at the token under our lock, so a stop
    // that comes at any moment after the push is seen; no waiter is left queued for ever.
    waiter.changed.wait(lock, stopToken, [&] { return waiter.state != Waiter::State::waiting; });
    if (waiter.state == Waiter::State::waiting) cancel(waiter);
    if (waiter.state == Waiter::State::cancelled) throw platform::CancellationError();
    if (stopToken.stop_requested()) {
        // Granted and stopped at about the same moment: pass the gate on, then give up.
        releaseLocked(token);
        throw platform::CancellationError();
    }
    return token;
}

void RecognitionExecutionGate::release(const Token& token) {
    const std::lock_guard lock(mutex_);
    releaseLocked(token);
}

void RecognitionExecutionGate::releaseLocked(const Token& token) {
    if (!owner_ || *owner_ != token) return;
    if (waiters_.empty()) {
        owner_.reset();
        return;
    }
    Waiter* next = waiters_.front();
    waiters_.pop_front();
    owner_ = next->token;
    next->state = Waiter::State::granted;
    next->changed.notify_one();
}

void RecognitionExecutionGate::cancel(Waiter& waiter) {
    const auto found = std::find(waiters_.begin(), waiters_.end(), &waiter);
    if (found == waiters_.end()) return;
    waiters_.erase(found);
    waiter.state = Waiter::State::cancelled;
}

std::optional<RecognitionExecutionGate::Token> RecognitionExecutionGate::owner() const {
    const std::lock_guard lock(mutex_);
    return owner_;
}

std::size_t RecognitionExecutionGate::waiterCount() const {
    const std::lock_guard lock(mutex_);
    return waiters_.size();
}

void RecognitionExecutionGate::requireWorkerThread() {
    if (!platform::isMainThread()) return;
    platform::Logger::forCategory("TextRecognitionRecovery")
        .fault({"The recognition execution gate was waited for on the main thread"});
    std::abort();
}

RecognitionExecutionGate::Guard::Guard(Guard&& other) noexcept
    : gate_(std::exchange(other.gate_, nullptr)), token_(std::move(other.token_)) {}

RecognitionExecutionGate::Guard& RecognitionExecutionGate::Guard::operator=(Guard&& other) noexcept {
    if (this != &other) {
        release();
        gate_ = std::exchange(other.gate_, nullptr);
        token_ = std::move(other.token_);
    }
    return *this;
}

void RecognitionExecutionGate::Guard::release() {
    if (auto* gate = std::exchange(gate_, nullptr)) gate->release(token_);
}

}  // namespace corvane
