#include "platform/foundation/CancellationError.h"
#include "platform/foundation/MainThreadCall.h"
#include "platform/foundation/ManualExecutor.h"
#include "tests/support/PollUntil.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <cstdlib>
#include <memory>
#include <thread>

namespace platform {
namespace {

using namespace std::chrono_literals;

enum class Outcome { waiting, ran, cancelled };

// A worker asks the main thread for something, without a stop token of its own, just as the
// main thread leaves its event loop for good and waits for the workers: the worker must give
// up, and so must every later call. In a child process: the stop is for the whole process.
TEST(MainThreadCallDeathTest, AWorkerWaitingForAMainThreadThatServesNoMoreIsCancelled) {
    const auto scenario = [] {
        ManualClock clock;
        const ScopedMainExecutor installed(std::make_shared<ManualExecutor>(clock));
        std::atomic<Outcome> outcome = Outcome::waiting;
        std::thread worker([&] {
            try {
                onMainThread([] { return 1; });
                outcome = Outcome::ran;
            } catch (const CancellationError&) {
                outcome = Outcome::cancelled;
            }
        });
        // The main thread never runs the call: the worker waits until it is let go.
        std::this_thread::sleep_for(50ms);
        const bool waited = outcome == Outcome::waiting;
        stopMainThreadCalls();
        // Bounded, so that a worker that waits on fails the test instead of hanging it.
        if (!corvane::test::pollUntil([&] { return outcome != Outcome::waiting; }, 10s)) std::_Exit(2);
        worker.join();
        bool laterCancelled = false;
        std::thread([&] {
            try {
                onMainThread([] {});
            } catch (const CancellationError&) {
                laterCancelled = true;
            }
        }).join();
        std::exit(waited && outcome == Outcome::cancelled && laterCancelled ? 0 : 1);
    };
    EXPECT_EXIT(scenario(), ::testing::ExitedWithCode(0), "");
}

}  // namespace
}  // namespace platform
