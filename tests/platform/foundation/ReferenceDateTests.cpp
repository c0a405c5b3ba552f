/*
 * Checks the conversion of a Date to seconds counted from 2001, before, at and after that moment.
 */
#include "platform/foundation/ReferenceDate.h"

#include <gtest/gtest.h>

#include <chrono>

namespace platform {
namespace {

using namespace std::chrono_literals;

TEST(ReferenceDate, CountsSecondsWithTheirFractionFromTheStartOf2001) {
    const Date unixEpoch{};
    EXPECT_DOUBLE_EQ(secondsSinceReferenceDate(unixEpoch), -978307200.0);
    // 31 years with 8 leap days are 11'323 days of 86'400 seconds, which gives 978'307'200.
    const Date referenceDate = unixEpoch + 978307200s;
    EXPECT_DOUBLE_EQ(secondsSinceReferenceDate(referenceDate), 0.0);
    EXPECT_NEAR(secondsSinceReferenceDate(referenceDate + 90s + 250ms), 90.25, 1e-6);
    // 2024-05-01T09:30:00Z
    EXPECT_DOUBLE_EQ(secondsSinceReferenceDate(unixEpoch + 1714555800s), 736248600.0);
}

}  // namespace
}  // namespace platform
