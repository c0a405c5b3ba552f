#pragma once

#include "platform/vision/tesseract/detail/EngineSettings.h"

#include <cstddef>
#include <functional>
#include <list>
#include <memory>
#include <mutex>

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

    // How many engines were loaded so far.
    std::size_t loadCount() const;
    std::size_t idleCount() const;

private:
    struct Idle {
        EngineSettings settings;
        std::unique_ptr<Engine> engine;
    };

    void giveBack(EngineSettings settings, std::unique_ptr<Engine> engine) noexcept;

    Loader loader_;
    std::size_t capacity_;
    mutable std::mutex mutex_;
    std::list<Idle> idle_;  // most recently used first
    std::size_t loads_ = 0;
};

}  // namespace platform::vision
