#include "platform/foundation/CancellationError.h"
#include "platform/foundation/ManualExecutor.h"
#include "platform/foundation/Sleep.h"
#include "platform/foundation/WorkerPool.h"
#include "tests/support/PollUntil.h"

#include <gtest/gtest.h>

#include <sys/types.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <fstream>
#include <latch>
#include <stdexcept>
#include <string>
#include <thread>

namespace platform {
namespace {

using namespace std::chrono_literals;
using SteadyClock = std::chrono::steady_clock;
using corvane::test::pollUntil;

constexpr auto kPatience = 60s;  // far beyond any wait here: it only keeps a broken test from hanging

// Whether the thread `thread` of this process is asleep in the kernel, as a thread waiting on
// a condition is ("S" in its /proc stat line, after the name in parentheses).
bool isAsleep(pid_t thread) {
    std::ifstream stat("/proc/self/task/" + std::to_string(thread) + "/stat");
    std::string line;
    std::getline(stat, line);
    const auto nameEnd = line.rfind(')');
    return nameEnd != std::string::npos && line.compare(nameEnd, 3, ") S") == 0;
}

TEST(WorkerPoolTest, ItsThreadsKnowTheirPriorityClass) {
    for (const auto priorityClass : {PriorityClass::userInitiated, PriorityClass::utility}) {
        WorkerPool pool(priorityClass);
        PriorityClass seen = PriorityClass::unspecified;
        pool.submit([&](std::stop_token) { seen = currentPriorityClass(); }).wait();
        EXPECT_EQ(seen, priorityClass);
    }
    EXPECT_EQ(currentPriorityClass(), PriorityClass::unspecified);
    EXPECT_EQ(WorkerPool::shared(PriorityClass::utility).priorityClass(), PriorityClass::utility);
    EXPECT_EQ(&WorkerPool::shared(PriorityClass::utility), &WorkerPool::shared(PriorityClass::utility));
}

TEST(WorkerPoolTest, BlockedWorkNeverKeepsOtherWorkWaiting) {
    // Three pieces that can only finish together: they would hang on a fixed-size pool
    // smaller than three.
    WorkerPool pool(PriorityClass::userInitiated);
    std::latch allStarted(3);
    std::vector<TaskHandle> tasks;
    for (int i = 0; i < 3; ++i) tasks.push_back(pool.submit([&](std::stop_token) { allStarted.arrive_and_wait(); }));
    for (const auto& task : tasks) task.wait();
    EXPECT_EQ(pool.threadCount(), 3U);

    // Idle threads are reused.
    pool.submit([](std::stop_token) {}).wait();
    EXPECT_EQ(pool.threadCount(), 3U);
}

TEST(WorkerPoolTest, WaitHandsBackWhatTheWorkThrew) {
    WorkerPool pool(PriorityClass::utility);
    const TaskHandle task = pool.submit([](std::stop_token) { throw std::runtime_error("reading failed"); });
    EXPECT_THROW(task.wait(), std::runtime_error);
    EXPECT_TRUE(task.isFinished());
}

TEST(WorkerPoolTest, ASleepWakesAtOnceWhenItsTaskIsCancelled) {
    WorkerPool pool(PriorityClass::utility);
    std::atomic<pid_t> sleeper = 0;
    const TaskHandle task = pool.submit([&](std::stop_token token) {
        sleeper = ::gettid();
        sleepFor(900s, token);
    });
    // The cancellation is to cut the wait itself short: nothing else puts the worker to sleep.
    ASSERT_TRUE(pollUntil([&] { return sleeper != 0 && isAsleep(sleeper); }, kPatience));

    const auto start = SteadyClock::now();
    task.cancel();
    EXPECT_THROW(task.wait(), CancellationError);
    EXPECT_LT(SteadyClock::now() - start, 2s);
    EXPECT_TRUE(task.isCancelled());
}

TEST(WorkerPoolTest, ASleepOfACancelledTaskThrowsWithoutWaiting) {
    std::stop_source stopped;
    stopped.request_stop();
    EXPECT_THROW(sleepFor(900s, stopped.get_token()), CancellationError);
}

TEST(WorkerPoolTest, ASleepFollowsTheManualClockOfTheInstalledExecutor) {
    ManualClock clock;
    const ScopedMainExecutor installed(std::make_shared<ManualExecutor>(clock));
    WorkerPool pool(PriorityClass::utility);
    std::atomic<double> wokeAt = 0;
    const TaskHandle task = pool.submit([&](std::stop_token token) {
        sleepFor(900s, token);
        wokeAt = clock.systemUptime();
    });

    ASSERT_TRUE(clock.waitForSleepers(1));
    clock.advance(899.5);
    std::this_thread::sleep_for(20ms);  // time for a sleep that wrongly ended early to show
    EXPECT_FALSE(task.isFinished());
    clock.advance(0.5);
    task.wait();
    EXPECT_DOUBLE_EQ(wokeAt.load(), 1900.0);
}

TEST(WorkerPoolTest, DestroyingThePoolCancelsItsWork) {
    std::atomic<bool> sleeping = false;
    TaskHandle running;
    {
        WorkerPool pool(PriorityClass::utility);
        running = pool.submit([&](std::stop_token token) {
            sleeping = true;
            sleepFor(900s, token);
        });
        ASSERT_TRUE(pollUntil([&] { return sleeping.load(); }, kPatience));
    }
    EXPECT_TRUE(running.isFinished());
    EXPECT_THROW(running.wait(), CancellationError);
}

// The way out of the program: the pool is stopped while it still lives, and whatever the work
// reaches may go from then on.
TEST(WorkerPoolTest, AStoppedPoolHasEndedItsWorkAndRunsNoMore) {
    WorkerPool pool(PriorityClass::utility);
    std::atomic<bool> sleeping = false;
    const auto running = pool.submit([&](std::stop_token token) {
        sleeping = true;
        sleepFor(900s, token);
    });
    ASSERT_TRUE(pollUntil([&] { return sleeping.load(); }, kPatience));
    pool.stop();
    EXPECT_EQ(pool.threadCount(), 0U);
    EXPECT_TRUE(running.isFinished());
    EXPECT_THROW(running.wait(), CancellationError);
    std::atomic<bool> ran = false;
    const auto later = pool.submit([&](std::stop_token) { ran = true; });
    EXPECT_TRUE(later.isFinished());
    EXPECT_THROW(later.wait(), CancellationError);
    pool.stop();
    EXPECT_FALSE(ran);
}

}  // namespace
}  // namespace platform
