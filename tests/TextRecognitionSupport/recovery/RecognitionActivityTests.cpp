/*
 * Checks that RecognitionActivity::run keeps a process activity open exactly as long as the
 * operation it wraps, and passes the operation's result or error through. The tests read the count
 * of active activities before, during and after a call. The count is shared by the process, so
 * each check is relative to the value read first. Two further tests pin the activity's options and
 * the text that describes the calling thread's priority.
 */
#include "TextRecognitionSupport/recovery/RecognitionActivity.h"
#include "platform/foundation/CancellationError.h"
#include "platform/foundation/WorkerPool.h"
#include "tests/support/ThrownError.h"

#include <gtest/gtest.h>

#include <string>

namespace corvane {
namespace {

using platform::ProcessActivity;

TEST(RecognitionActivityTest, HoldsAnActivityWhileTheOperationRuns) {
    const int before = ProcessActivity::activeCount();
    const auto text = RecognitionActivity::run("Corvane text recognition", [&] {
        EXPECT_EQ(ProcessActivity::activeCount(), before + 1);
        return std::string("recognized");
    });
    EXPECT_EQ(text, "recognized");
    EXPECT_EQ(ProcessActivity::activeCount(), before);

    // An operation that returns nothing must work as well as one that returns a value.
    RecognitionActivity::run("Corvane OCR warm-up", [] {});
    EXPECT_EQ(ProcessActivity::activeCount(), before);
}

// An inner call adds an activity of its own and does not reuse the outer one: the count goes from
// before to +1, then +2, and back to +1 when the inner call ends.
TEST(RecognitionActivityTest, NestedCallsHoldOneActivityEach) {
    const int before = ProcessActivity::activeCount();
    RecognitionActivity::run("Corvane text capture", [&] {
        RecognitionActivity::run("Corvane text recognition",
                                 [&] { EXPECT_EQ(ProcessActivity::activeCount(), before + 2); });
        EXPECT_EQ(ProcessActivity::activeCount(), before + 1);
    });
    EXPECT_EQ(ProcessActivity::activeCount(), before);
}

TEST(RecognitionActivityTest, AnErrorEndsTheActivityAndReachesTheCallerUnchanged) {
    const int before = ProcessActivity::activeCount();
    try {
        // The explicit int return type matters: a lambda that only throws would otherwise return
        // void, and the path that carries a value would not be tried.
        RecognitionActivity::run("Corvane text recognition", []() -> int { throw platform::CancellationError(); });
        FAIL() << "no error";
    } catch (const platform::CancellationError& error) {
        EXPECT_EQ(error.domain(), "Swift.CancellationError");
    }
    const auto original = platform::makeError("VNErrorDomain", 9);
    // The error is raised through its own object, so the same domain and code must arrive at the
    // caller, with no wrapper around them.
    const auto error =
        test::thrownError([&] { RecognitionActivity::run("Corvane text recognition", [&] { original->raise(); }); });
    ASSERT_TRUE(error) << "no error";
    EXPECT_EQ(error->domain(), "VNErrorDomain");
    EXPECT_EQ(error->code(), 9);
    // Both throwing calls have finished by now, so an activity left open by either would show in
    // this count.
    EXPECT_EQ(ProcessActivity::activeCount(), before);
}

TEST(RecognitionActivityTest, AllowsIdleSystemSleep) {
    EXPECT_EQ(RecognitionActivity::activityOptions, 0xEFFFFFU);
    // The first check fixes the whole mask and this one states the property that matters: the flag
    // that would keep an idle system awake is not part of it.
    EXPECT_EQ(RecognitionActivity::activityOptions & platform::ActivityOptions::idleSystemSleepDisabled, 0U);
}

TEST(RecognitionActivityTest, DescribesThePriorityOfTheCallingThread) {
    using platform::PriorityClass;
    // Each row pairs a priority class with the full text expected from a worker thread of that
    // class. The standard class is reported under the name default.
    const struct {
        PriorityClass priorityClass;
        const char* expected;
    } cases[] = {
        {PriorityClass::userInteractive, "threadQoS=userInteractive; taskPriority=33"},
        {PriorityClass::userInitiated, "threadQoS=userInitiated; taskPriority=25"},
        {PriorityClass::standard, "threadQoS=default; taskPriority=21"},
        {PriorityClass::utility, "threadQoS=utility; taskPriority=17"},
        {PriorityClass::background, "threadQoS=background; taskPriority=9"},
        {PriorityClass::unspecified, "threadQoS=unspecified; taskPriority=0"},
    };
    for (const auto& testCase : cases) {
        platform::WorkerPool pool(testCase.priorityClass);
        std::string description;
        // The text has to be built on the pool's thread, because it describes whichever thread
        // asks. Waiting before the comparison keeps the write to the local string from racing with
        // the read.
        pool.submit([&](std::stop_token) { description = RecognitionActivity::priorityDescription(); }).wait();
        EXPECT_EQ(description, testCase.expected);
    }
    // The test's own thread was given no class, so it reports the same text as the unspecified
    // one.
    EXPECT_EQ(RecognitionActivity::priorityDescription(), "threadQoS=unspecified; taskPriority=0");
}

}  // namespace
}  // namespace corvane
