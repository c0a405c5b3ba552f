/*
 * Pins down how a WarmUpRetryPolicy spends its list of delays. A policy counts the retries it has
 * given, so the answer to one call depends on the calls before it, and the tests feed in whole
 * sequences of outcomes. A failed warm-up takes the next delay, while one that ran the primary
 * path gets none and sets the count back.
 */
#include "TextRecognitionSupport/recovery/WarmUpRetryPolicy.h"

#include <gtest/gtest.h>

namespace corvane {
namespace {

using Answers = std::vector<std::optional<double>>;

// Takes the policy by reference, so a second call on the same object goes on where the first
// stopped.
Answers ask(WarmUpRetryPolicy& policy, std::initializer_list<bool> primaryPathRan) {
    Answers answers;
    for (bool ran : primaryPathRan) answers.push_back(policy.nextDelay(ran));
    return answers;
}

TEST(WarmUpRetryPolicy, HandsOutTheDefaultDelaysOnceEach) {
    WarmUpRetryPolicy policy;
    EXPECT_EQ(policy.delays, (std::vector<double>{60, 300, 900}));
    EXPECT_EQ(ask(policy, {false, false, false, false, false}), (Answers{60, 300, 900, std::nullopt, std::nullopt}));
    EXPECT_EQ(policy.retries, 3U);
}

TEST(WarmUpRetryPolicy, StartsOverWhenAWarmUpRunsThePrimaryPath) {
    WarmUpRetryPolicy exhausted;
    ask(exhausted, {false, false, false, false});
    EXPECT_EQ(ask(exhausted, {true, false, false}), (Answers{std::nullopt, 60, 300}));

    WarmUpRetryPolicy midway;
    EXPECT_EQ(ask(midway, {false, false, true, false}), (Answers{60, 300, std::nullopt, 60}));

    WarmUpRetryPolicy fresh;
    EXPECT_EQ(fresh.nextDelay(true), std::nullopt);
    EXPECT_EQ(fresh, WarmUpRetryPolicy{});
}

TEST(WarmUpRetryPolicy, AnEmptyScheduleNeverRetries) {
    // With no delays there is nothing to count, so the count stays at 0 through failures too.
    WarmUpRetryPolicy policy{{}, 0};
    EXPECT_EQ(ask(policy, {false, true, false}), (Answers{std::nullopt, std::nullopt, std::nullopt}));
    EXPECT_EQ(policy.retries, 0U);
}

TEST(WarmUpRetryPolicy, IsEqualWhenDelaysAndCountAre) {
    WarmUpRetryPolicy used;
    used.nextDelay(false);
    EXPECT_NE(used, WarmUpRetryPolicy{});
    EXPECT_EQ(used, (WarmUpRetryPolicy{{60, 300, 900}, 1}));
    EXPECT_NE(used, (WarmUpRetryPolicy{{60, 300}, 1}));
}

}  // namespace
}  // namespace corvane
