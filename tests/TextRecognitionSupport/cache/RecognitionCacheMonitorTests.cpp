/*
 * Feeds cache states and uptimes to a RecognitionCacheMonitor and checks when it asks for the
 * cache to be warmed again. A table of sequences drives one monitor per row through several
 * checks, so each answer depends on the checks before it, and the state the monitor keeps is
 * compared along the way. Further tests cover the starting values, the warm-up observation that
 * can disable a monitor, and the restore mark that is taken once.
 */
#include "TextRecognitionSupport/cache/RecognitionCacheMonitor.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <ostream>
#include <vector>

namespace corvane {
namespace {

using CacheState = RecognitionCacheMonitor::CacheState;

const char* name(CacheState state) {
    switch (state) {
        case CacheState::filled: return "filled";
        case CacheState::missing: return "missing";
        case CacheState::unknown: return "unknown";
    }
    // Reached only for a value outside the three enumerators; the switch has no default.
    return "?";
}

// One periodic check: the state seen at an uptime, what the monitor answers, and the
// re-warm time it holds afterwards.
struct Check {
    CacheState state;
    double uptime;
    bool rewarms;
    std::optional<double> lastRewarmAt;
};

struct Sequence {
    const char* name;
    // Copied by the test body, because a test parameter is const and shouldRewarm() changes the
    // monitor.
    RecognitionCacheMonitor start;
    std::vector<Check> checks;
};

// GoogleTest finds this by argument-dependent lookup, so a failing row is reported by name and not
// as raw bytes.
void PrintTo(const Sequence& sequence, std::ostream* out) { *out << sequence.name; }

class RewarmSequence : public testing::TestWithParam<Sequence> {};

// Gets the disabled state through observe(), as a warm-up that leaves no cache would, and not by
// setting the flag directly.
RecognitionCacheMonitor disabled() {
    RecognitionCacheMonitor monitor;
    monitor.observe(CacheState::missing);
    return monitor;
}

// The first row pins the limit of the interval: after a re-warm at 200 the next one is due at 200
// + 3600 = 3800. The check at 3700 is 100 seconds early and is refused, the one at 3800 is
// accepted, so exactly one hour is enough. That refusal also leaves the cache marked as seen
// filled, or 3800 would be refused as well.
INSTANTIATE_TEST_SUITE_P(
    RecognitionCacheMonitor, RewarmSequence,
    testing::Values(
        Sequence{"OnceAnHourAfterTheCacheWasSeenFilledAgain",
                 {},
                 {{CacheState::filled, 100, false, std::nullopt},
                  {CacheState::missing, 200, true, 200.0},
                  {CacheState::filled, 300, false, 200.0},
                  {CacheState::missing, 3700, false, 200.0},
                  {CacheState::missing, 3800, true, 3800.0}}},
        Sequence{"NeverForACacheNeverSeenFilled",
                 {},
                 {{CacheState::missing, 100, false, std::nullopt}, {CacheState::missing, 9000, false, std::nullopt}}},
        Sequence{"NotAgainUntilSeenFilledAfterARewarm",
                 {},
                 {{CacheState::filled, 100, false, std::nullopt},
                  {CacheState::missing, 200, true, 200.0},
                  {CacheState::missing, 5000, false, 200.0},
                  {CacheState::unknown, 6000, false, 200.0},
                  {CacheState::filled, 7000, false, 200.0},
                  {CacheState::missing, 7100, true, 7100.0}}},
        Sequence{"UnknownNeitherFillsNorRewarms",
                 {},
                 {{CacheState::unknown, 100, false, std::nullopt}, {CacheState::missing, 200, false, std::nullopt}}},
        Sequence{"NeverWhenDisabled",
                 disabled(),
                 {{CacheState::filled, 100, false, std::nullopt},
                  {CacheState::missing, 200, false, std::nullopt},
                  {CacheState::missing, 99999, false, std::nullopt}}},
        Sequence{"AnUptimeThatIsNotANumberCountsAsDue",
                 {},
                 {{CacheState::filled, 100, false, std::nullopt},
                  {CacheState::missing, 200, true, 200.0},
                  {CacheState::filled, 300, false, 200.0},
                  {CacheState::missing, std::numeric_limits<double>::quiet_NaN(), true, std::nullopt}}}),
    [](const testing::TestParamInfo<Sequence>& row) { return std::string(row.param.name); });

TEST_P(RewarmSequence, AnswersEachCheckInTurn) {
    RecognitionCacheMonitor monitor = GetParam().start;
    for (const auto& check : GetParam().checks) {
        SCOPED_TRACE(std::string(name(check.state)) + " at " + std::to_string(check.uptime));
        EXPECT_EQ(monitor.shouldRewarm(check.state, check.uptime), check.rewarms);
        // NaN never compares equal, not even to itself, so a stored NaN could not match any
        // expected value; the NaN row is judged by its answer alone.
        if (!std::isnan(check.uptime)) {
            EXPECT_EQ(monitor.lastRewarmAt, check.lastRewarmAt);
        }
        // A re-warm uses up the filled mark. This is why the third row answers no at 5000,
        // although 4800 seconds have passed since 200: the cache has to be seen filled again
        // first.
        if (check.rewarms) {
            EXPECT_FALSE(monitor.wasFilled);
        }
    }
}

TEST(RecognitionCacheMonitor, StartsWithNothingSeen) {
    const RecognitionCacheMonitor monitor;
    EXPECT_FALSE(monitor.wasFilled);
    EXPECT_FALSE(monitor.isDisabled);
    EXPECT_FALSE(monitor.lastRewarmAt);
    EXPECT_FALSE(monitor.isRestoreUnread);
    EXPECT_EQ(RecognitionCacheMonitor::rewarmInterval, 3600.0);
}

TEST(RecognitionCacheMonitor, ObservingAWarmUpSetsOneFlagAndUnknownChangesNothing) {
    RecognitionCacheMonitor monitor;
    monitor.observe(CacheState::unknown);
    EXPECT_EQ(monitor, RecognitionCacheMonitor{});
    monitor.observe(CacheState::filled);
    EXPECT_TRUE(monitor.wasFilled);
    EXPECT_FALSE(monitor.isDisabled);

    RecognitionCacheMonitor keepsNoCache;
    keepsNoCache.observe(CacheState::missing);
    EXPECT_TRUE(keepsNoCache.isDisabled);
    EXPECT_FALSE(keepsNoCache.shouldRewarm(CacheState::filled, 100));
    EXPECT_FALSE(keepsNoCache.wasFilled) << "a disabled monitor no longer records a filled cache";
}

TEST(RecognitionCacheMonitor, ARestoreIsSuspectOnlyWhenTheNextReadingFails) {
    struct Case {
        bool marked;
        bool readingSucceeded;
        bool suspect;
    } cases[] = {{true, false, true}, {true, true, false}, {false, false, false}, {false, true, false}};
    for (const auto& c : cases) {
        RecognitionCacheMonitor monitor;
        if (c.marked) monitor.markRestoreUnread();
        EXPECT_EQ(monitor.takeRestoreUnread(c.readingSucceeded), c.suspect) << c.marked << c.readingSucceeded;
        EXPECT_FALSE(monitor.isRestoreUnread);
        // Asks with a failed reading, the one that would answer true if the mark were still set. A
        // false here shows that the first call cleared it, even when that reading succeeded.
        EXPECT_FALSE(monitor.takeRestoreUnread(false)) << "the flag is taken once";
    }
}

}  // namespace
}  // namespace corvane
