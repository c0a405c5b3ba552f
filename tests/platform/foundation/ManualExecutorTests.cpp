/*
 * Drives a main-thread executor by a clock that a test advances by hand, so deadlines are checked
 * exactly and without long waits. Posted work stays queued until runUntilIdle, advance or runUntil
 * runs it, and timers add handles that can cancel it. The fixture's clock starts at an uptime of
 * 1000 seconds, and its helper logs a label with the uptime at which the work ran, so one list
 * shows both order and time. The closing cases cover the process-wide main executor, installed and
 * not.
 */
#include "platform/foundation/ManualExecutor.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <string>
#include <thread>
#include <vector>

namespace platform {
namespace {

using namespace std::chrono_literals;

class ManualExecutorTest : public ::testing::Test {
protected:
    // Declared before the executor, which is built from it and must therefore be constructed later
    // and destroyed first.
    ManualClock clock{Date{}, 1000.0};
    ManualExecutor executor{clock};
    std::vector<std::string> ran;

    MainExecutor::Work record(std::string label) {
        return [this, label = std::move(label)] { ran.push_back(label + "@" + std::to_string(clock.systemUptime())); };
    }
};

TEST_F(ManualExecutorTest, RunsEachPieceAtItsOwnDeadlineInOrder) {
    executor.postAfter(900s, record("retry"));
    executor.postAfter(5s, record("progress"));
    executor.post(record("first"));
    executor.post(record("second"));
    executor.postAfter(5s, record("progress-tie"));

    EXPECT_EQ(executor.runUntilIdle(), 2U);
    // The uptime is now 1004.999, one millisecond short of the two pieces due at 1005.
    EXPECT_EQ(executor.advance(4999ms), 0U);
    // Moves on to 2004.999, past 1005 and 1900. The pieces must see their own deadline as the
    // uptime, not the end of the advance, and the two due at 1005 keep their posting order.
    EXPECT_EQ(executor.advance(1000s), 3U);

    EXPECT_EQ(ran, (std::vector<std::string>{"first@1000.000000", "second@1000.000000", "progress@1005.000000",
                                             "progress-tie@1005.000000", "retry@1900.000000"}));
    EXPECT_DOUBLE_EQ(clock.systemUptime(), 1000.0 + 4.999 + 1000.0);
    EXPECT_EQ(executor.pendingCount(), 0U);
}

TEST_F(ManualExecutorTest, WorkPostedByWorkRunsWhenDue) {
    executor.post([&] {
        executor.post(record("posted-now"));
        // Due at 1010, since the delay counts from the uptime at which the outer work runs.
        executor.postAfter(10s, record("posted-later"));
    });
    executor.runUntilIdle();
    EXPECT_EQ(ran, std::vector<std::string>{"posted-now@1000.000000"});
    executor.advance(10s);
    EXPECT_EQ(ran.back(), "posted-later@1010.000000");
}

TEST_F(ManualExecutorTest, OneShotTimerFiresOnceUnlessCancelled) {
    int fired = 0;
    const TimerHandle kept = executor.schedule(5s, [&] { ++fired; });
    // Adds 100 rather than 1, so that this timer firing cannot be mistaken for the kept one.
    const TimerHandle cancelled = executor.schedule(5s, [&] { fired += 100; });
    EXPECT_TRUE(cancelled.isActive());
    cancelled.cancel();
    EXPECT_FALSE(cancelled.isActive());

    executor.advance(60s);
    EXPECT_EQ(fired, 1);
    EXPECT_FALSE(kept.isActive());
    kept.cancel();  // after firing: nothing happens
    EXPECT_EQ(fired, 1);
}

TEST_F(ManualExecutorTest, CancellingDropsWhatTheWorkHolds) {
    auto held = std::make_shared<int>(1);
    const TimerHandle timer = executor.schedule(900s, [held] {});
    // One reference is the local variable's, the other the capture's. Cancelling must release the
    // capture at once, not when the 900 seconds are over.
    EXPECT_EQ(held.use_count(), 2);
    timer.cancel();
    EXPECT_EQ(held.use_count(), 1);
}

TEST_F(ManualExecutorTest, RepeatingTimerFiresEveryIntervalUntilCancelled) {
    std::vector<double> firings;
    const TimerHandle timer = executor.scheduleRepeating(300s, [&] { firings.push_back(clock.systemUptime()); });

    executor.advance(299s);
    EXPECT_TRUE(firings.empty());
    // Goes from 1299 to 2299, which crosses 1300, 1600, 1900 and 2200; the next firing would be at
    // 2500.
    executor.advance(1000s);
    EXPECT_EQ(firings, (std::vector<double>{1300.0, 1600.0, 1900.0, 2200.0}));

    timer.cancel();
    executor.advance(3000s);
    EXPECT_EQ(firings.size(), 4U);
    EXPECT_EQ(executor.pendingCount(), 0U);
}

TEST_F(ManualExecutorTest, RepeatingTimerCanCancelItselfFromItsWork) {
    int fired = 0;
    // Declared ahead of the assignment so that the work can capture it by reference; the work
    // first runs during advance(), when the handle is filled in.
    TimerHandle timer;
    timer = executor.scheduleRepeating(1s, [&] {
        if (++fired == 3) timer.cancel();
    });
    executor.advance(10s);
    EXPECT_EQ(fired, 3);
    EXPECT_FALSE(timer.isActive());
}

TEST_F(ManualExecutorTest, WorkFromAnotherThreadRunsOnTheMainThread) {
    bool onMain = false;
    std::thread worker([&] {
        EXPECT_FALSE(executor.isCurrentThread());
        executor.post([&] { onMain = executor.isCurrentThread(); });
    });
    worker.join();
    EXPECT_EQ(executor.runUntilIdle(), 1U);
    EXPECT_TRUE(onMain);
}

// A worker that hands its steps to the main thread one by one, each only once the one before
// has run there: the wait runs them as they come, on the main thread, and ends with the last.
TEST_F(ManualExecutorTest, RunUntilRunsWhatOtherThreadsPostUntilTheConditionHolds) {
    // Atomic because the worker spins on it while the test's thread counts inside runUntil.
    std::atomic<int> ranOnMain = 0;
    std::thread worker([&] {
        for (int step = 1; step <= 3; ++step) {
            executor.post([&] {
                if (executor.isCurrentThread()) ++ranOnMain;
            });
            while (ranOnMain < step) std::this_thread::yield();
        }
    });
    EXPECT_TRUE(executor.runUntil([&] { return ranOnMain == 3; }, 60s));
    worker.join();
    EXPECT_EQ(ranOnMain, 3);
}

// The clock stands still: a timer is left to advance(), and a condition that never comes
// ends the wait with false once the limit has passed.
TEST_F(ManualExecutorTest, RunUntilLeavesTimersAloneAndGivesUpAtTheLimit) {
    executor.postAfter(1s, record("timer"));
    executor.post(record("now"));
    EXPECT_FALSE(executor.runUntil([] { return false; }, 20ms));
    EXPECT_EQ(ran, std::vector<std::string>{"now@1000.000000"});

    // A condition that holds already runs nothing.
    executor.post(record("later"));
    EXPECT_TRUE(executor.runUntil([] { return true; }, 0ms));
    // The timer due at 1001 and the piece just posted are both still queued.
    EXPECT_EQ(executor.pendingCount(), 2U);
}

TEST_F(ManualExecutorTest, InstalledExecutorDrivesTheExecutorClock) {
    EXPECT_EQ(&executorClock(), &systemClock());
    EXPECT_FALSE(isMainThread());
    {
        // The empty deleter lets the shared pointer refer to the fixture's member without ever
        // deleting it.
        const ScopedMainExecutor installed(std::shared_ptr<MainExecutor>(&executor, [](MainExecutor*) {}));
        EXPECT_EQ(&mainExecutor(), &executor);
        EXPECT_EQ(&executorClock(), &clock);
        EXPECT_TRUE(isMainThread());
    }
    EXPECT_EQ(&executorClock(), &systemClock());
}

TEST(MainExecutorDeathTest, UsingTheMainExecutorBeforeOneIsInstalledStopsTheProcess) {
    EXPECT_DEATH(mainExecutor().post([] {}), "before a main executor was installed");
}

}  // namespace
}  // namespace platform
