#include "platform/foundation/ManualExecutor.h"

#include <algorithm>

namespace platform {
namespace {

double seconds(MainExecutor::Duration duration) { return std::chrono::duration<double>(duration).count(); }

}  // namespace

ManualExecutor::ManualExecutor(ManualClock& clock) : clock_(clock), mainThread_(std::this_thread::get_id()) {}

void ManualExecutor::post(Work work) { postAfter(Duration::zero(), std::move(work)); }

void ManualExecutor::postAfter(Duration delay, Work work) {
    const double deadline = clock_.systemUptime() + seconds(std::max(delay, Duration::zero()));
    const std::lock_guard lock(mutex_);
    queue_.emplace(Key{deadline, arrivals_++}, std::move(work));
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

std::size_t ManualExecutor::advance(Duration duration) {
    const double target = clock_.systemUptime() + seconds(duration);
    std::size_t count = 0;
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
