/*
 * Hands out engines from a list of idle ones, matched by equal settings, and loads a new one when
 * none matches. A Lease owns its engine during a reading and passes it to giveBack when it ends,
 * so the pool must outlive its leases. giveBack puts engines at the front of the list and evicts
 * from the back. The first loadAhead starts a thread that adds engines to the same list. One mutex
 * guards the list, the load count and the target.
 */
#include "platform/vision/tesseract/detail/EnginePool.h"

#include <tesseract/baseapi.h>

#include <algorithm>
#include <utility>
#include <iterator>

namespace platform::vision {

EnginePool::EnginePool(Loader loader, std::size_t capacity) : loader_(std::move(loader)), capacity_(capacity) {}

EnginePool::~EnginePool() = default;

EnginePool::Lease::Lease(EnginePool& pool, EngineSettings settings, std::unique_ptr<Engine> engine)
    : pool_(&pool), settings_(std::move(settings)), engine_(std::move(engine)) {}

EnginePool::Lease::Lease(Lease&& other) noexcept
    : pool_(other.pool_), settings_(std::move(other.settings_)), engine_(std::move(other.engine_)) {}

EnginePool::Lease::~Lease() {
    // A moved-from or discarded lease holds no engine, so an engine goes back at most once.
    if (engine_) pool_->giveBack(std::move(settings_), std::move(engine_));
}

void EnginePool::Lease::discard() noexcept { engine_.reset(); }

EnginePool::Lease EnginePool::acquire(const EngineSettings& settings) {
    if (auto idle = tryAcquire(settings)) return std::move(*idle);
    // The lock is free here, so two threads that both find nothing idle each load their own
    // engine.
    auto engine = loader_(settings);
    {
        std::lock_guard lock(mutex_);
        ++loads_;
    }
    return Lease(*this, settings, std::move(engine));
}

std::optional<EnginePool::Lease> EnginePool::tryAcquire(const EngineSettings& settings) {
    std::lock_guard lock(mutex_);
    const auto found =
        std::find_if(idle_.begin(), idle_.end(), [&](const Idle& idle) { return idle.settings == settings; });
    if (found == idle_.end()) return std::nullopt;
    auto engine = std::move(found->engine);
    idle_.erase(found);
    return Lease(*this, settings, std::move(engine));
}

void EnginePool::loadAhead(EngineSettings settings, std::size_t idle, LoadScope scope) {
    {
        std::lock_guard lock(mutex_);
        // Without the clamp a target above the capacity would never be met, as giveBack evicts the
        // surplus, and the thread would load forever: with capacity 8, asking for 12 stops at 8.
        ahead_ = Ahead{std::move(settings), std::min(idle, capacity_), std::move(scope)};
        if (!aheadLoader_.joinable()) {
            aheadLoader_ = std::jthread([this](std::stop_token stop) { loadAheadUntilStopped(std::move(stop)); });
        }
    }
    aheadChanged_.notify_all();
}

void EnginePool::loadAheadUntilStopped(std::stop_token stop) {
    std::unique_lock lock(mutex_);
    const auto wanted = [&] { return ahead_ && idleWith(ahead_->settings) < ahead_->idle; };
    // On a stop request the wait returns what the predicate says, which may still be true, so the
    // stop is tested separately.
    while (aheadChanged_.wait(lock, stop, wanted) && !stop.stop_requested()) {
        // Copied because loadAhead may replace the target while the lock is released for the load.
        const Ahead target = *ahead_;
        lock.unlock();
        std::unique_ptr<Engine> engine;
        try {
            const auto load = [&] { engine = loader_(target.settings); };
            if (target.scope) {
                target.scope(load);
            } else {
                load();
            }
        } catch (...) {
            // The reading that needs it loads it and reports why it cannot.
        }
        lock.lock();
        if (!engine) {
            // With no target the predicate is false, so a failed load is not repeated in a loop.
            ahead_.reset();
            continue;
        }
        ++loads_;
        // giveBack locks the same non-recursive mutex, so holding it here would deadlock.
        lock.unlock();
        giveBack(target.settings, std::move(engine));
        lock.lock();
    }
}

std::size_t EnginePool::idleWith(const EngineSettings& settings) const {
    return static_cast<std::size_t>(
        std::count_if(idle_.begin(), idle_.end(), [&](const Idle& idle) { return idle.settings == settings; }));
}

std::size_t EnginePool::idleCount(const EngineSettings& settings) const {
    std::lock_guard lock(mutex_);
    return idleWith(settings);
}

std::size_t EnginePool::loadCount() const {
    std::lock_guard lock(mutex_);
    return loads_;
}

std::size_t EnginePool::idleCount() const {
    std::lock_guard lock(mutex_);
    return idle_.size();
}

void EnginePool::giveBack(EngineSettings settings, std::unique_ptr<Engine> engine) noexcept {
    // Engines are freed outside the lock: tearing down a model takes a while.
    std::list<Idle> evicted;
    try {
        std::lock_guard lock(mutex_);
        idle_.push_front(Idle{std::move(settings), std::move(engine)});
        while (idle_.size() > capacity_) evicted.splice(evicted.end(), idle_, std::prev(idle_.end()));
    } catch (...) {
        // No memory to keep it: the engine is simply freed, the next reading loads anew.
    }
}

}  // namespace platform::vision
