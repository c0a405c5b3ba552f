#include "platform/foundation/MainExecutor.h"
#include "platform/foundation/ManualExecutor.h"
#include "platform/foundation/Stopwatch.h"

#include <gtest/gtest.h>

namespace platform {
namespace {

// The readings' timings move with a test's manual clock, as every delay of the program does.
TEST(Stopwatch, TimesOnTheExecutorsClockAndItsCopiesKeepTheStart) {
    ManualClock clock;
    const ScopedMainExecutor installed(std::make_shared<ManualExecutor>(clock));
    const Stopwatch stopwatch;
    EXPECT_EQ(stopwatch.elapsedMilliseconds(), 0);
    clock.advance(1.2345);
    const Stopwatch copy = stopwatch;
    EXPECT_EQ(stopwatch.elapsedMilliseconds(), 1234);
    clock.advance(2.0);
    EXPECT_EQ(copy.elapsedMilliseconds(), 3234);
    EXPECT_EQ(Stopwatch().elapsedMilliseconds(), 0);
}

}  // namespace
}  // namespace platform
