/*
 * Steps a shared launch preparation by hand to check that it runs once however many callers wait
 * for it. The fixture's work function only stores its completion, so the test decides when the run
 * ends, and the manual executor holds queued tasks until runUntilIdle. That makes the state
 * between a call and its answer visible.
 */
#include "TextRecognitionSupport/cache/CacheResetError.h"
#include "TextRecognitionSupport/cache/SharedLaunchPreparation.h"
#include "platform/foundation/MainExecutor.h"
#include "platform/foundation/ManualExecutor.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace corvane::ApplicationRestart {
namespace {

class SharedLaunchPreparationTest : public ::testing::Test {
protected:
    platform::ManualClock clock;
    std::shared_ptr<platform::ManualExecutor> executor = std::make_shared<platform::ManualExecutor>(clock);
    // Declared before the object under test, so the manual executor is in place when that object
    // is built and until it is destroyed.
    platform::ScopedMainExecutor installed{executor};

    int runs = 0;
    LaunchCompletion pendingEnd;
    SharedLaunchPreparation shared{[this](LaunchCompletion done) {
        ++runs;
        pendingEnd = std::move(done);
    }};
    std::vector<LaunchPreparation> results;

    LaunchCompletion collect() {
        return [this](const LaunchPreparation& preparation) { results.push_back(preparation); };
    }
};

TEST_F(SharedLaunchPreparationTest, RunsOnceAndEveryCallerGetsTheSameResult) {
    shared.await(collect());
    EXPECT_EQ(runs, 0) << "the preparation starts as a task of its own, after the call";
    executor->runUntilIdle();
    ASSERT_EQ(runs, 1);

    shared.await(collect());  // a second caller while the first still waits
    executor->runUntilIdle();
    EXPECT_EQ(runs, 1);
    EXPECT_TRUE(results.empty());

    const auto error = std::make_shared<CacheResetError>(CacheResetError::resetInProgress);
    // Ending the run answers both waiting callers within this very call, with no further turn of
    // the executor.
    pendingEnd(LaunchPreparation::aborted(error));
    ASSERT_EQ(results.size(), 2U);

    shared.await(collect());  // a caller after the end
    EXPECT_EQ(results.size(), 2U) << "never answered within the call";
    executor->runUntilIdle();
    ASSERT_EQ(results.size(), 3U);
    EXPECT_EQ(runs, 1);
    for (const auto& result : results) {
        EXPECT_EQ(result.kind, LaunchPreparation::Kind::aborted);
        EXPECT_EQ(result.error, error) << "the one error, shared";
    }
}

}  // namespace
}  // namespace corvane::ApplicationRestart
