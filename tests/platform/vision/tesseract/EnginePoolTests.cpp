/*
 * Tests the pool that lends out loaded Tesseract engines and takes them back when a lease ends.
 * The loader is replaced by one that makes engines without a model, so the tests can count loads
 * and compare addresses cheaply. They cover reuse by settings, the limit on idle engines, failed
 * loads, loading ahead on a background thread, and many threads leasing at once.
 */
#include "platform/vision/tesseract/detail/EnginePool.h"

#include "platform/vision/VNError.h"
#include "tests/support/PollUntil.h"

#include <tesseract/baseapi.h>

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <future>
#include <mutex>
#include <set>
#include <thread>

namespace platform::vision {
namespace {

// Engines that were never given a model: cheap to make, and distinct objects.
EnginePool::Loader blankEngines() {
    // The settings are ignored, so only the pool's own bookkeeping can tell one engine from
    // another.
    return [](const EngineSettings&) { return std::make_unique<tesseract::TessBaseAPI>(); };
}

EngineSettings settingsFor(const char* model, bool dictionaries = true) { return {{model}, dictionaries, {}}; }

TEST(EnginePool, ASecondReadingWithTheSameSettingsGetsTheLoadedEngine) {
    EnginePool pool(blankEngines());
    // Kept after the lease ends, but only to compare addresses; the engine is not used through it.
    const tesseract::TessBaseAPI* first = nullptr;
    {
        auto lease = pool.acquire(settingsFor("eng"));
        first = &lease.engine();
    }
    {
        auto lease = pool.acquire(settingsFor("eng"));
        EXPECT_EQ(&lease.engine(), first);
    }
    // The first block's lease returned its engine at the closing brace, so the second acquire had
    // no need to load.
    EXPECT_EQ(pool.loadCount(), 1U);

    // Any setting that only takes effect when loading makes another engine.
    for (const auto& other :
         {settingsFor("fra"), settingsFor("eng", false), EngineSettings{{"eng"}, true, {"Corvane"}}}) {
        auto lease = pool.acquire(other);
        EXPECT_NE(&lease.engine(), first);
    }
    // One load for the first settings and one for each of the three variants.
    EXPECT_EQ(pool.loadCount(), 4U);
}

TEST(EnginePool, AnEngineServesOneReadingAtATime) {
    EnginePool pool(blankEngines());
    auto first = pool.acquire(settingsFor("eng"));
    // The first lease is still held, so equal settings are not enough to share: a second engine is
    // loaded.
    auto second = pool.acquire(settingsFor("eng"));
    EXPECT_NE(&first.engine(), &second.engine());
    EXPECT_EQ(pool.loadCount(), 2U);
    EXPECT_EQ(pool.idleCount(), 0U);
}

TEST(EnginePool, KeepsAFewIdleEnginesAndDropsTheLeastRecentlyUsed) {
    EnginePool pool(blankEngines(), 2);
    // The returned lease is a temporary that ends with the statement, so every engine goes back at
    // once. With room for two, returning the third pushes out the one for eng, which has waited
    // longest.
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
    // The loader's error passes through acquire to the caller, and the failed attempt is not
    // counted as a load.
    EXPECT_THROW(pool.acquire(settingsFor("broken")), Error);
    EXPECT_EQ(pool.loadCount(), 0U);
    EXPECT_EQ(pool.idleCount(), 0U);

    // A discarded engine does not go back to the pool, so the next acquire with the same settings
    // has to load again.
    pool.acquire(settingsFor("eng")).discard();
    EXPECT_EQ(pool.idleCount(), 0U);
    pool.acquire(settingsFor("eng"));
    // One failed attempt, the discarded engine and its replacement.
    EXPECT_EQ(calls, 3);
}

TEST(EnginePool, LoadsAheadInTheBackgroundWithinItsScopeUntilEnoughWaitIdle) {
    std::atomic<int> loads = 0;
    std::atomic<int> loadsInScope = 0;
    std::atomic<bool> inScope = false;
    EnginePool pool([&](const EngineSettings&) {
        ++loads;
        if (inScope) ++loadsInScope;
        return std::make_unique<tesseract::TessBaseAPI>();
    });
    // The pool hands its load to this function, which must call it. The flag is up only during
    // that call, so a load made outside the scope is missing from loadsInScope.
    const auto scope = [&](const std::function<void()>& load) {
        inScope = true;
        load();
        inScope = false;
    };
    auto held = pool.acquire(settingsFor("eng"));  // a reading still under way
    pool.loadAhead(settingsFor("eng"), 3, scope);
    // Loading happens in the background, so the test has to poll. The held engine is not idle and
    // does not count towards the three, which makes 1 + 3 = 4 loads in all.
    ASSERT_TRUE(corvane::test::pollUntil([&] { return pool.idleCount(settingsFor("eng")) == 3; },
                                         std::chrono::seconds(10)));
    EXPECT_EQ(pool.loadCount(), 4U);
    EXPECT_EQ(loadsInScope.load(), 3);
    // Enough wait idle: a target already met loads nothing, and idle engines leased
    // are not loaded again behind the reading that has them.
    pool.loadAhead(settingsFor("eng"), 2, scope);
    auto taken = pool.tryAcquire(settingsFor("eng"));
    ASSERT_TRUE(taken);
    // tryAcquire comes back empty when no matching engine is idle; it does not load one, so the
    // total stays at four.
    EXPECT_FALSE(pool.tryAcquire(settingsFor("fra")));
    std::this_thread::sleep_for(std::chrono::milliseconds(50));  // time to load, were it wrong
    EXPECT_EQ(loads.load(), 4);
}

TEST(EnginePool, ALoadAheadThatFailsEndsItsTargetAndDestructionWaitsForALoadUnderWay) {
    std::atomic<int> calls = 0;
    {
        // The return type is spelled out because the body has no return statement, and would
        // otherwise be deduced as void.
        EnginePool pool([&](const EngineSettings&) -> std::unique_ptr<tesseract::TessBaseAPI> {
            ++calls;
            throwVNError(VNErrorInvalidModel, "cannot load");
        });
        pool.loadAhead(settingsFor("broken"), 4);
        ASSERT_TRUE(corvane::test::pollUntil([&] { return calls == 1; }, std::chrono::seconds(10)));
        std::this_thread::sleep_for(std::chrono::milliseconds(50));  // time to try again, were it wrong
        // The target was four engines, but the first failure ends it: the other three are not
        // attempted.
        EXPECT_EQ(calls.load(), 1);
        EXPECT_EQ(pool.idleCount(), 0U);
    }

    // Declared outside the block so that they outlive the pool, whose loader refers to them from
    // its background thread.
    std::promise<void> loading;
    std::atomic<bool> finished = false;
    {
        EnginePool pool([&](const EngineSettings&) {
            // A promise can be fulfilled only once, so a load that starts after the first has
            // finished must skip this.
            if (!finished) loading.set_value();
            std::this_thread::sleep_for(std::chrono::milliseconds(100));
            finished = true;
            return std::make_unique<tesseract::TessBaseAPI>();
        });
        pool.loadAhead(settingsFor("eng"), 8);
        // Makes sure the loader is running when the pool is destroyed. The load then still has its
        // 100 ms sleep ahead, so finished can be true after the block only if the destructor
        // waited.
        loading.get_future().wait();
    }
    EXPECT_TRUE(finished);
}

TEST(EnginePool, ThreadsNeverShareAnEngine) {
    // Six threads with room for only two idle engines keep returning, dropping and loading
    // engines, which is when a mix-up would show.
    EnginePool pool(blankEngines(), 2);
    std::mutex mutex;
    std::set<const tesseract::TessBaseAPI*> inUse;
    std::atomic<int> overlaps = 0;
    std::vector<std::thread> threads;
    for (int thread = 0; thread < 6; ++thread) {
        threads.emplace_back([&, thread] {
            for (int round = 0; round < 40; ++round) {
                // In any one round two of the six threads ask for eng and four for fra, so both
                // settings are contested.
                auto lease = pool.acquire(settingsFor((thread + round) % 3 == 0 ? "eng" : "fra"));
                {
                    std::lock_guard lock(mutex);
                    // A failed insert means another live lease already holds this very engine.
                    if (!inUse.insert(&lease.engine()).second) ++overlaps;
                }
                std::this_thread::yield();
                std::lock_guard lock(mutex);
                // The address must go before the lease ends with the loop body. Otherwise another
                // thread could be lent the engine while it is still listed, and be counted as an
                // overlap.
                inUse.erase(&lease.engine());
            }
        });
    }
    for (auto& thread : threads) thread.join();
    EXPECT_EQ(overlaps.load(), 0);
    // All leases have ended by now, so this is the pool's resting state and must respect the limit
    // of two.
    EXPECT_LE(pool.idleCount(), 2U);
}

}  // namespace
}  // namespace platform::vision
