#include "bench/ReadingStages.h"
#include "bench/StageTraceFile.h"
#include "tests/support/TemporaryFolder.h"

#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <vector>

namespace corvane::bench {
namespace {

using corvane::test::TemporaryFolder;

// One reading's events, `milliseconds` after a start of 7,000 s on the monotonic clock.
std::vector<TraceEvent> reading(const std::vector<std::pair<std::string, double>>& events) {
    std::vector<TraceEvent> traced;
    for (const auto& [stage, milliseconds] : events) {
        traced.push_back({stage, 7'000'000'000'000 + static_cast<std::int64_t>(milliseconds * 1e6)});
    }
    return traced;
}

const std::vector<std::pair<std::string, double>> kWholeReading{
    {"bench.requested", 0},           {"recognition.started", 0.5},   {"recognition.prepared", 2.5},
    {"recognition.engine-ready", 2.5}, {"recognition.laid-out", 12.5}, {"recognition.recognized", 72.5},
    {"recognition.read", 73},          {"bench.returned", 73.5},       {"bench.laid-out", 74},
};

TEST(ReadingStages, SplitAReadingIntoItsStages) {
    const auto times = readingStageTimes(reading(kWholeReading));
    const std::vector<double> expected{0.5, 2, 0, 10, 60, 0.5, 0.5, 0.5};
    ASSERT_EQ(times.size(), readingStages().size());
    ASSERT_EQ(times.size(), expected.size());
    for (std::size_t index = 0; index < expected.size(); ++index) {
        ASSERT_TRUE(times[index]) << readingStages()[index].name;
        EXPECT_NEAR(*times[index], expected[index], 1e-6) << readingStages()[index].name;
    }
}

// A capture read on several engines traces no "recognized" for the page, and its bands lay
// out one after another: the first of each event counts. A stage that would end before it
// began has no time.
TEST(ReadingStages, LeaveOutStagesWithoutTheirEventsAndTakeTheFirstOfEach) {
    auto events = kWholeReading;
    std::erase_if(events, [](const auto& event) { return event.first == "recognition.recognized"; });
    events.push_back({"recognition.laid-out", 40});
    events.push_back({"bench.requested", 100});
    const auto times = readingStageTimes(reading(events));
    ASSERT_EQ(times.size(), readingStages().size());
    EXPECT_NEAR(times[0].value_or(-1), 0.5, 1e-6);   // request: the first "bench.requested"
    EXPECT_NEAR(times[3].value_or(-1), 10, 1e-6);    // page layout: the first "laid-out"
    EXPECT_FALSE(times[4]);                          // lines
    EXPECT_FALSE(times[5]);                          // line text
    EXPECT_NEAR(times[6].value_or(-1), 0.5, 1e-6);  // recovery

    const auto backwards = readingStageTimes(reading({{"bench.returned", 5}, {"bench.laid-out", 4}}));
    EXPECT_FALSE(backwards.back());
}

// The file grows while the benchmark reads it: each call gives the whole lines written
// since the last one, and a line still being written waits for the next call.
TEST(StageTraceFile, GivesTheWholeLinesWrittenSinceTheLastCall) {
    const TemporaryFolder folder;
    StageTraceFile trace(folder / "stages.trace");
    EXPECT_TRUE(trace.newEvents().empty());  // not written yet

    std::ofstream file(folder / "stages.trace", std::ios::binary);
    file << "100 recognition.started\n200 recognition.prep" << std::flush;
    auto events = trace.newEvents();
    ASSERT_EQ(events.size(), 1U);
    EXPECT_EQ(events[0].stage, "recognition.started");
    EXPECT_EQ(events[0].nanoseconds, 100);

    file << "ared\n300 recognition.read\n" << std::flush;
    events = trace.newEvents();
    ASSERT_EQ(events.size(), 2U);
    EXPECT_EQ(events[0].stage, "recognition.prepared");
    EXPECT_EQ(events[1].stage, "recognition.read");
    EXPECT_TRUE(trace.newEvents().empty());
}

}  // namespace
}  // namespace corvane::bench
