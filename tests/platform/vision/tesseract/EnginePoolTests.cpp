#include "platform/vision/tesseract/detail/EnginePool.h"

#include "platform/vision/VNError.h"

#include <tesseract/baseapi.h>

#include <gtest/gtest.h>

#include <atomic>
#include <mutex>
#include <set>
#include <thread>

namespace platform::vision {
namespace {

// Engines that were never given a model: cheap to make, and distinct objects.
EnginePool::Loader blankEngines() {
    return [](const EngineSettings&) { return std::make_unique<tesseract::TessBaseAPI>(); };
}

EngineSettings settingsFor(const char* model, bool dictionaries = true) { return {{model}, dictionaries, {}}; }

TEST(EnginePool, ASecondReadingWithTheSameSettingsGetsTheLoadedEngine) {
    EnginePool pool(blankEngines());
    const tesseract::TessBaseAPI* first = nullptr;
    {
        auto lease = pool.acquire(settingsFor("eng"));
        first = &lease.engine();
    }
    {
        auto lease = pool.acquire(settingsFor("eng"));
        EXPECT_EQ(&lease.engine(), first);
    }
    EXPECT_EQ(pool.loadCount(), 1U);

    // Any setting that only takes effect when loading makes another engine.
    for (const auto& other :
         {settingsFor("fra"), settingsFor("eng", false), EngineSettings{{"eng"}, true, {"Corvane"}}}) {
        auto lease = pool.acquire(other);
        EXPECT_NE(&lease.engine(), first);
    }
    EXPECT_EQ(pool.loadCount(), 4U);
}

TEST(EnginePool, AnEngineServesOneReadingAtATime) {
    EnginePool pool(blankEngines());
    auto first = pool.acquire(settingsFor("eng"));
    auto second = pool.acquire(settingsFor("eng"));
    EXPECT_NE(&first.engine(), &second.engine());
    EXPECT_EQ(pool.loadCount(), 2U);
    EXPECT_EQ(pool.idleCount(), 0U);
}

TEST(EnginePool, KeepsAFewIdleEnginesAndDropsTheLeastRecentlyUsed) {
    EnginePool pool(blankEngines(), 2);
    for (const char* model : {"eng", "fra", "deu"}) pool.acquire(settingsFor(model));
    EXPECT_EQ(pool.idleCount(), 2U);
    EXPECT_EQ(pool.loadCount(), 3U);

    pool.acquire(settingsFor("deu"));
    pool.acquire(settingsFor("fra"));
    EXPECT_EQ(pool.loadCount(), 3U);
    pool.acquire(settingsFor("eng"));  // the first one was dropped
    EXPECT_EQ(pool.loadCount(), 4U);
}

TEST(EnginePool, FailedLoadsAndDiscardedEnginesLeaveNothingBehind) {
    int calls = 0;
    EnginePool pool([&](const EngineSettings& settings) {
        ++calls;
        if (settings.traineddata.front() == "broken") throwVNError(VNErrorInvalidModel, "cannot load");
        return std::make_unique<tesseract::TessBaseAPI>();
    });
    EXPECT_THROW(pool.acquire(settingsFor("broken")), Error);
    EXPECT_EQ(pool.loadCount(), 0U);
    EXPECT_EQ(pool.idleCount(), 0U);

    pool.acquire(settingsFor("eng")).discard();
    EXPECT_EQ(pool.idleCount(), 0U);
    pool.acquire(settingsFor("eng"));
    EXPECT_EQ(calls, 3);
}

TEST(EnginePool, ThreadsNeverShareAnEngine) {
    EnginePool pool(blankEngines(), 2);
    std::mutex mutex;
    std::set<const tesseract::TessBaseAPI*> inUse;
    std::atomic<int> overlaps = 0;
    std::vector<std::thread> threads;
    for (int thread = 0; thread < 6; ++thread) {
        threads.emplace_back([&, thread] {
            for (int round = 0; round < 40; ++round) {
                auto lease = pool.acquire(settingsFor((thread + round) % 3 == 0 ? "eng" : "fra"));
                {
                    std::lock_guard lock(mutex);
                    if (!inUse.insert(&lease.engine()).second) ++overlaps;
                }
                std::this_thread::yield();
                std::lock_guard lock(mutex);
                inUse.erase(&lease.engine());
            }
        });
    }
    for (auto& thread : threads) thread.join();
    EXPECT_EQ(overlaps.load(), 0);
    EXPECT_LE(pool.idleCount(), 2U);
}

}  // namespace
}  // namespace platform::vision
