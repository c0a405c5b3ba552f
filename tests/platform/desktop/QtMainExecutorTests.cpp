/*
 * Checks that work given to the executor from another thread runs in order, and not too early, on
 * the main thread. Work is posted from a worker, the worker is joined, and then the event loop
 * runs until the work shows its effect.
 */
#include "platform/desktop/QtMainExecutor.h"
#include "tests/support/EventLoopWait.h"

#include <QElapsedTimer>

#include <gtest/gtest.h>

#include <atomic>
#include <mutex>
#include <thread>
#include <vector>

namespace platform::desktop {
namespace {

using namespace std::chrono_literals;
using corvane::test::processEventsUntil;

TEST(QtMainExecutor, RunsWorkPostedFromAnyThreadOnTheMainThreadInOrder) {
    QtMainExecutor executor;
    EXPECT_TRUE(executor.isCurrentThread());
    std::vector<int> order;
    std::atomic<bool> allOnMain{true};
    std::thread worker([&] {
        EXPECT_FALSE(executor.isCurrentThread());
        for (int index = 0; index < 3; ++index) {
            executor.post([&, index] {
                allOnMain = allOnMain && executor.isCurrentThread();
                // Touched by the main thread alone, so it needs no lock.
                order.push_back(index);
            });
        }
    });
    worker.join();
    // The worker has finished, yet nothing may have run: posted work waits until this thread
    // processes events.
    EXPECT_TRUE(order.empty());
    ASSERT_TRUE(processEventsUntil([&] { return order.size() == 3; }));
    EXPECT_EQ(order, (std::vector<int>{0, 1, 2}));
    EXPECT_TRUE(allOnMain);
}

TEST(QtMainExecutor, DelayedWorkNeverRunsEarly) {
    QtMainExecutor executor;
    QElapsedTimer timer;
    timer.start();
    // -1 marks work that has not run yet, since an elapsed time is 0 or more.
    std::atomic<qint64> ranAfter{-1};
    std::thread worker([&] { executor.postAfter(120ms, [&] { ranAfter = timer.elapsed(); }); });
    worker.join();
    ASSERT_TRUE(processEventsUntil([&] { return ranAfter >= 0; }));
    EXPECT_GE(ranAfter, 120);
}

TEST(QtMainExecutor, TimersFireOnTheMainThreadUntilCancelled) {
    auto executor = std::make_shared<QtMainExecutor>();
    // Must be in place before mainExecutor() is used below.
    ScopedMainExecutor installed(executor);
    int fired = 0;
    auto timer = mainExecutor().scheduleRepeating(10ms, [&] { ++fired; });
    ASSERT_TRUE(processEventsUntil([&] { return fired >= 3; }));
    timer.cancel();
    // Firings before the cancel may exceed 3, so the count is taken here and not assumed.
    const int atCancel = fired;
    processEventsUntil([] { return false; }, 60ms);  // time for a firing after the cancel to show
    EXPECT_EQ(fired, atCancel);
}

}  // namespace
}  // namespace platform::desktop
