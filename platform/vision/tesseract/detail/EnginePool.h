#pragma once

#include "platform/vision/tesseract/detail/EngineSettings.h"

#include <condition_variable>
#include <cstddef>
#include <functional>
#include <list>
#include <memory>
#include <mutex>
#include <optional>
#include <stop_token>
#include <thread>

namespace tesseract {
class TessBaseAPI;
}

namespace platform::vision {

// Loaded Tesseract engines, kept for the next reading with the same settings: loading a
// model costs far more than most readings. An engine serves one reading at a time; a
// reading leases one and gives it back when done, so concurrent readings with the same
// settings each get their own. At most `capacity` idle engines are kept; the least
// recently used one goes first. Safe to use from several threads.
class EnginePool {
public:
    using Engine = tesseract::TessBaseAPI;
    // Loads an engine; throws when it cannot.
    using Loader = std::function<std::unique_ptr<Engine>(const EngineSettings&)>;

    // A large capture is read on up to eight engines of the same settings at once
    // (kMaximumReadingEngines); keeping them all spares the next one loading them again
    // (0.1 to 0.2 s each). An idle English engine holds 10 to 15 MB.
    static constexpr std::size_t kDefaultCapacity = 8;

    explicit EnginePool(Loader loader, std::size_t capacity = kDefaultCapacity);
    ~EnginePool();
    EnginePool(const EnginePool&) = delete;
    EnginePool& operator=(const EnginePool&) = delete;

    // One engine for the lease's lifetime; it goes back to the pool when the lease ends.
    class Lease {
    public:
        Lease(Lease&& other) noexcept;
        Lease& operator=(Lease&&) = delete;
        ~Lease();

        Engine& engine() const { return *engine_; }
        // Drops the engine instead of giving it back, after a failure that may have left it
        // in a state the next reading should not inherit.
        void discard() noexcept;

    private:
        friend class EnginePool;
        Lease(EnginePool& pool, EngineSettings settings, std::unique_ptr<Engine> engine);

        EnginePool* pool_;
        EngineSettings settings_;
        std::unique_ptr<Engine> engine_;
    };

    // An idle engine loaded with `settings`, or a newly loaded one (the loader's errors
    // pass through). Loading happens outside the pool's lock.
    Lease acquire(const EngineSettings& settings);

    // An idle engine loaded with `settings`, if the pool holds one; never loads.
    std::optional<Lease> tryAcquire(const EngineSettings& settings);

    // Runs one load: calls `load` within whatever must hold while a model loads.
    using LoadScope = std::function<void(const std::function<void()>& load)>;

    // Loads engines with `settings` on a thread of the pool's, one after the other, until
    // `idle` of them (at most the capacity) wait idle, so that the next reading finds them
    // without waiting for a load. A later call replaces the target; a load that fails ends
    // it. The pool's destruction waits for a load under way, and starts no other.
    void loadAhead(EngineSettings settings, std::size_t idle, LoadScope scope = {});

    // How many engines were loaded so far.
    std::size_t loadCount() const;
    std::size_t idleCount() const;
    std::size_t idleCount(const EngineSettings& settings) const;

private:
    struct Idle {
        EngineSettings settings;
        std::unique_ptr<Engine> engine;
    };
    struct Ahead {
        EngineSettings settings;
        std::size_t idle = 0;
        LoadScope scope;
    };

    void giveBack(EngineSettings settings, std::unique_ptr<Engine> engine) noexcept;
    std::size_t idleWith(const EngineSettings& settings) const;  // under the lock
    void loadAheadUntilStopped(std::stop_token stop);

    Loader loader_;
    std::size_t capacity_;
    mutable std::mutex mutex_;
    std::list<Idle> idle_;  // most recently used first
    std::size_t loads_ = 0;
    std::optional<Ahead> ahead_;
    std::condition_variable_any aheadChanged_;
    std::jthread aheadLoader_;  // last: stopped and joined before the rest goes
};

}  // namespace platform::vision
