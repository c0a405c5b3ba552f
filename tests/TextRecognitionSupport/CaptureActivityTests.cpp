/*
 * Checks the life of a capture operation, from selecting through recognizing to idle, and the
 * delayed progress display that goes with a long reading. Time comes from a manual clock, so a
 * test moves to an exact moment without waiting. Besides the phase, the tests count change
 * notifications, which shows both that a real transition is reported once and that a refused call
 * is not reported at all.
 */
#include "TextRecognitionSupport/CaptureActivity.h"
#include "platform/foundation/ManualExecutor.h"

#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <memory>

namespace corvane {
namespace {

using namespace std::chrono_literals;
using Phase = CaptureActivity::Phase;

// The members depend on each other in the order declared: the executor runs on the clock and the
// activity schedules on the executor. Destruction goes the other way, so the activity goes first.
class CaptureActivityTest : public ::testing::Test {
protected:
    platform::ManualClock clock;
    platform::ManualExecutor executor{clock};
    CaptureActivity activity{&executor};
    int changes = 0;

    void SetUp() override {
        activity.onChange = [this] { ++changes; };
    }

    // Leaves the activity recognizing with two changes counted, one for each step; the totals in
    // the tests below start from there.
    std::string beginReading(bool showProgress) {
        const auto id = activity.beginSelection();
        EXPECT_TRUE(id.has_value());
        activity.beginRecognition(*id, showProgress);
        EXPECT_EQ(activity.phase(), Phase::recognizing);
        return *id;
    }
};

TEST_F(CaptureActivityTest, AnOperationGoesFromSelectingThroughRecognizingToIdle) {
    EXPECT_FALSE(activity.isBusy());
    const auto id = activity.beginSelection();
    ASSERT_TRUE(id.has_value());
    EXPECT_EQ(activity.operationID(), id);
    EXPECT_EQ(activity.phase(), Phase::selecting);
    EXPECT_TRUE(activity.isBusy());

    activity.beginRecognition(*id, false);
    EXPECT_EQ(activity.phase(), Phase::recognizing);
    EXPECT_FALSE(activity.hasPendingProgress());
    // Without a request for progress no delay may be scheduled, not merely one that does nothing
    // when it fires.
    EXPECT_EQ(executor.pendingCount(), 0U);

    activity.finish(*id);
    EXPECT_EQ(activity.phase(), Phase::idle);
    EXPECT_FALSE(activity.operationID().has_value());
    // One each for selecting, recognizing and finishing.
    EXPECT_EQ(changes, 3);

    const auto next = activity.beginSelection();
    ASSERT_TRUE(next.has_value());
    EXPECT_NE(*next, *id);
}

TEST_F(CaptureActivityTest, ALongReadingShowsProgressOnceAfterFiveSeconds) {
    const auto id = beginReading(true);
    EXPECT_EQ(changes, 2);

    // Stops one millisecond short of the delay, so that the next step pins the limit at exactly
    // 5000 ms.
    executor.advance(4999ms);
    EXPECT_FALSE(activity.isShowingProgress());
    executor.advance(1ms);
    EXPECT_TRUE(activity.isShowingProgress());
    EXPECT_EQ(changes, 3);

    // An hour more brings no further change, so the delay fires once and does not repeat.
    executor.advance(3600s);
    EXPECT_EQ(changes, 3);

    activity.hideProgress();
    EXPECT_FALSE(activity.isShowingProgress());
    EXPECT_EQ(changes, 4);

    activity.finish(id);
    EXPECT_EQ(changes, 5);
    EXPECT_EQ(activity.phase(), Phase::idle);
}

TEST_F(CaptureActivityTest, AReadingThatEndsWithinFiveSecondsNeverShowsProgress) {
    const auto id = beginReading(true);
    executor.advance(4s);
    activity.hideProgress();  // nothing shown: no change to report
    EXPECT_EQ(changes, 2);
    EXPECT_FALSE(activity.hasPendingProgress());
    activity.finish(id);

    executor.advance(60s);
    EXPECT_FALSE(activity.isShowingProgress());
    // The two from beginReading plus the finish; hiding progress that was not visible adds none.
    EXPECT_EQ(changes, 3);
}

TEST_F(CaptureActivityTest, HidingProgressCancelsThePendingDelayEvenWhenNothingShows) {
    beginReading(true);
    EXPECT_TRUE(activity.hasPendingProgress());
    activity.hideProgress();
    EXPECT_FALSE(activity.hasPendingProgress());

    executor.advance(10s);
    EXPECT_FALSE(activity.isShowingProgress());
    EXPECT_EQ(changes, 2);
}

// The first delay was due at 5 s but its operation ends at 2 s. The next reading asks for no
// progress and runs past that moment, so any progress seen here would come from the old delay.
TEST_F(CaptureActivityTest, AnEndedOperationsDelayNeverReachesTheNextOne) {
    const auto first = beginReading(true);
    executor.advance(2s);
    activity.finish(first);

    beginReading(false);
    executor.advance(10s);
    EXPECT_FALSE(activity.isShowingProgress());
    EXPECT_EQ(activity.phase(), Phase::recognizing);
}

TEST_F(CaptureActivityTest, CallsThatDoNotFitTheStateChangeNothing) {
    const auto id = activity.beginSelection();
    ASSERT_TRUE(id.has_value());
    // Stands for an operation other than the current one; calls that carry it must leave the
    // current one untouched.
    const auto stale = std::string("00000000-0000-4000-8000-000000000000");

    struct Case {
        const char* name;
        std::function<void()> call;
    };
    const std::vector<Case> cases{
        {"second selection", [&] { EXPECT_FALSE(activity.beginSelection().has_value()); }},
        {"recognition of a stale operation", [&] { activity.beginRecognition(stale, true); }},
        {"finish of a stale operation", [&] { activity.finish(stale); }},
        {"hiding progress that was never shown", [&] { activity.hideProgress(); }},
    };
    // Each call runs against the same selecting operation, which works because none of them may
    // alter it; a case that did would also spoil those after it.
    for (const auto& testCase : cases) {
        SCOPED_TRACE(testCase.name);
        const int before = changes;
        testCase.call();
        EXPECT_EQ(changes, before);
        EXPECT_EQ(activity.operationID(), id);
        EXPECT_EQ(activity.phase(), Phase::selecting);
    }

    activity.beginRecognition(*id, false);
    const int before = changes;
    // Asks for progress this time, so a repeat that was wrongly accepted would show up as a
    // pending delay.
    activity.beginRecognition(*id, true);  // a second one for the same operation
    EXPECT_EQ(changes, before);
    EXPECT_FALSE(activity.hasPendingProgress());

    activity.finish(*id);
    activity.finish(*id);  // already idle
    activity.beginRecognition(*id, true);
    // Only the first finish counts; the second one and the late recognition meet an idle record.
    EXPECT_EQ(changes, before + 1);
    EXPECT_EQ(activity.phase(), Phase::idle);
}

TEST_F(CaptureActivityTest, FinishingWhileSelectingReturnsToIdle) {
    const auto id = activity.beginSelection();
    activity.finish(*id);
    EXPECT_EQ(activity.phase(), Phase::idle);
    EXPECT_FALSE(activity.isBusy());
    EXPECT_EQ(changes, 2);
}

TEST_F(CaptureActivityTest, ADestroyedRecordLeavesNoTimerBehind) {
    {
        // Destroyed with its delay still pending. Advancing past 5 s would then run a callback on
        // a dead object unless destruction had cancelled it.
        CaptureActivity shortLived(&executor);
        const auto id = shortLived.beginSelection();
        shortLived.beginRecognition(*id, true);
    }
    EXPECT_NO_FATAL_FAILURE(executor.advance(10s));
}

TEST(CaptureActivitySharedTest, TheSharedRecordUsesTheInstalledMainExecutor) {
    platform::ManualClock clock;
    auto executor = std::make_shared<platform::ManualExecutor>(clock);
    // Installed before the shared record is used, because the record has no executor passed to it
    // and its delay must land on this manual one.
    const platform::ScopedMainExecutor installed(executor);

    auto& shared = CaptureActivity::shared();
    EXPECT_EQ(&shared, &CaptureActivity::shared());
    const auto id = shared.beginSelection();
    ASSERT_TRUE(id.has_value());
    shared.beginRecognition(*id, true);
    executor->advance(CaptureActivity::progressDelay);
    EXPECT_TRUE(shared.isShowingProgress());
    // The record outlives the test, so the operation has to be ended here. Finishing also takes
    // down progress that is showing, without a call to hideProgress.
    shared.finish(*id);
    EXPECT_FALSE(shared.isShowingProgress());
}

}  // namespace
}  // namespace corvane
