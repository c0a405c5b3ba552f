/*
 * Keeps queued work in a map ordered by deadline and then arrival number, so the first entry is
 * the next to run. Posting fills the map under the mutex; runUntilIdle(), runUntil() and advance()
 * drain it through takeDue() and run each piece with the mutex released, so work may itself post
 * more. Deadlines are uptimes of the manual clock in seconds, and only advance() moves that clock
 * here.
 */
#include "platform/foundation/ManualExecutor.h"

#include <algorithm>

namespace platform {
namespace {

double seconds(MainExecutor::Duration duration) { return std::chrono::duration<double>(duration).count(); }

}  // namespace

ManualExecutor::ManualExecutor(ManualClock& clock) : clock_(clock), mainThread_(std::this_thread::get_id()) {}

void ManualExecutor::post(Work work) { postAfter(Duration::zero(), std::move(work)); }

void ManualExecutor::postAfter(Duration delay, Work work) {
    // A negative delay counts as zero, so such work is due at the present uptime.
    const double deadline = clock_.systemUptime() + seconds(std::max(delay, Duration::zero()));
    const std::lock_guard lock(mutex_);
    queue_.emplace(Key{deadline, arrivals_++}, std::move(work));
    posted_.notify_all();
}

std::optional<std::pair<ManualExecutor::Key, MainExecutor::Work>> ManualExecutor::takeDue(double until) {
    const std::lock_guard lock(mutex_);
    if (queue_.empty() || queue_.begin()->first.first > until) return std::nullopt;
    auto node = queue_.extract(queue_.begin());
    return std::pair{node.key(), std::move(node.mapped())};
}

std::size_t ManualExecutor::runUntilIdle() {
    std::size_t count = 0;
    while (auto due = takeDue(clock_.systemUptime())) {
        due->second();
        ++count;
    }
    return count;
}

bool ManualExecutor::runUntil(const std::function<bool()>& done, std::chrono::milliseconds limit) {
    const auto deadline = std::chrono::steady_clock::now() + limit;
    for (;;) {
        // Read before `done` is asked, so the condition gets one last check after the limit has
        // passed.
        const bool late = std::chrono::steady_clock::now() > deadline;
        if (done()) return true;
        if (late) return false;
        runUntilIdle();
        // `done` may also come true on another thread without any work posted: asked
        // again after a millisecond at the latest.
        std::unique_lock lock(mutex_);
        posted_.wait_for(lock, std::chrono::milliseconds(1), [this] { return hasDueWork(); });
    }
}

bool ManualExecutor::hasDueWork() const {
    return !queue_.empty() && queue_.begin()->first.first <= clock_.systemUptime();
}

std::size_t ManualExecutor::advance(Duration duration) {
    const double target = clock_.systemUptime() + seconds(duration);
    std::size_t count = 0;
    // From uptime 10, a duration of 5 gives target 15: work due at 12 runs with the clock at 12,
    // and a 2-second delay it posts runs at 14 within this same call.
    while (auto due = takeDue(target)) {
        const double deadline = due->first.first;
        if (deadline > clock_.systemUptime()) clock_.advance(deadline - clock_.systemUptime());
        due->second();
        ++count;
    }
    if (target > clock_.systemUptime()) clock_.advance(target - clock_.systemUptime());
    return count;
}

std::size_t ManualExecutor::pendingCount() const {
    const std::lock_guard lock(mutex_);
    return queue_.size();
}

std::optional<double> ManualExecutor::nextDeadline() const {
    const std::lock_guard lock(mutex_);
    if (queue_.empty()) return std::nullopt;
    return queue_.begin()->first.first;
}

}  // namespace platform
