/*
 * Tests the capture benchmark from trace text to printed verdict, and its command line. Trace
 * lines are parsed into events, the events become stage times and a total, several captures are
 * reduced to medians, and the medians are held against the targets and printed. Most tests share
 * the synthetic capture kWholeCapture, whose stages add up to 161 ms, and the figures paragraph()
 * builds from it. Times go in as nanoseconds and come out as milliseconds.
 */
#include "bench/CaptureBenchmarkOptions.h"
#include "bench/CaptureReport.h"
#include "bench/CaptureTrace.h"
#include "bench/Median.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <sstream>
#include <stdexcept>
#include <string>
#include <vector>

namespace corvane::bench {
namespace {

using ::testing::ContainsRegex;
using ::testing::HasSubstr;

// One capture as both programs trace it, with the time in milliseconds after `start` of
// each event, in the order the events happen.
std::string trace(std::int64_t start, const std::vector<std::pair<std::string, double>>& events) {
    std::string text;
    for (const auto& [stage, milliseconds] : events) {
        // A trace line is a whole number of nanoseconds, a space and the event's name. One
        // millisecond is 1e6 ns, so 155.5 becomes 155500000. The start is added as an integer,
        // which keeps a large clock value out of floating-point rounding.
        text += std::to_string(start + static_cast<std::int64_t>(milliseconds * 1e6)) + " " + stage + "\n";
    }
    return text;
}

// The tool names its file on its output, and Corvane reads it while the tool exits.
const std::vector<std::pair<std::string, double>> kWholeCapture{
    {"screencapture.released", 0},        {"screencapture.hidden", 2},     {"screencapture.cropped", 3},
    {"screencapture.encoded", 13},        {"screencapture.written", 40},   {"corvane.file-written", 41},
    {"screencapture.exiting", 41.5},      {"corvane.file-handed", 42},     {"corvane.file-read", 43},
    {"corvane.recognition-started", 45},  {"corvane.tool-exited", 50},
    {"corvane.recognized", 155},          {"corvane.cache-saved", 155.5},  {"corvane.laid-out", 156},
    {"corvane.clipboard", 161},
};

// Compares the stages by position, so the expected values must stand in the order of
// captureStages(). A failed ASSERT leaves only this helper, and the calling test runs on.
void expectStages(const CaptureTimes& times, const std::vector<double>& expected) {
    // Both sizes are settled before the loop, since it indexes all three lists with one counter.
    ASSERT_EQ(times.stages.size(), captureStages().size());
    ASSERT_EQ(expected.size(), times.stages.size());
    for (std::size_t index = 0; index < expected.size(); ++index) {
        // An empty stage must stop the helper here, because the next line dereferences it.
        ASSERT_TRUE(times.stages[index]) << captureStages()[index].name;
        EXPECT_NEAR(*times.stages[index], expected[index], 1e-6) << captureStages()[index].name;
    }
}

TEST(CaptureTrace, SplitsACaptureIntoItsStages) {
    // The start of 5000 seconds must drop out: stages are differences between events, not clock
    // readings.
    const auto times = captureTimes(parseStageTrace(trace(5'000'000'000'000, kWholeCapture)));
    // Each value is the gap between two events: cropped at 3 to encoded at 13 gives 10,
    // recognition started at 45 to recognized at 155 gives 110. The hidden, exiting and
    // tool-exited events end no stage here, and the eleven gaps sum to the total of 161.
    expectStages(times, {3, 10, 27, 1, 1, 1, 2, 110, 0.5, 0.5, 5});
    ASSERT_TRUE(times.total);
    EXPECT_NEAR(*times.total, 161, 1e-6);
}

// A tool that names no file (an older one) is heard at its exit, and the same stages
// measure it.
TEST(CaptureTrace, TheToolsExitStandsInForItsLine) {
    const std::vector<std::pair<std::string, double>> exitOnly{
        {"screencapture.released", 0},        {"screencapture.cropped", 3},   {"screencapture.encoded", 13},
        {"screencapture.written", 40},        {"screencapture.exiting", 41},  {"corvane.tool-exited", 60},
        {"corvane.file-handed", 61},          {"corvane.file-read", 62},      {"corvane.recognition-started", 64},
        {"corvane.recognized", 174},          {"corvane.cache-saved", 174.5}, {"corvane.laid-out", 175},
        {"corvane.clipboard", 180},
    };
    // With no file-written event the fourth stage ends at the tool's exit: written at 40, exited
    // at 60, so 20 ms instead of 1. The stages after it are measured as before.
    expectStages(captureTimes(parseStageTrace(trace(0, exitOnly))), {3, 10, 27, 20, 1, 1, 2, 110, 0.5, 0.5, 5});
}

// Lines of two processes mix in time order, a torn last line or a foreign one is no event,
// and an event that comes again (a second capture's) does not move the first.
TEST(CaptureTrace, ReadsOnlyWellFormedLinesAndTheFirstOfEachEvent) {
    // Three lines survive: 100, 250 and 300. The others lack a number, a stage or both, or have a
    // word too many, and the line at 200 ends in a carriage return, so the clipboard event that
    // counts is the one at 250.
    const std::string text = "100 screencapture.released\n"
                             "not-a-number corvane.clipboard\n"
                             "\n"
                             "150 two words\n"
                             "160\n"
                             "170 \n"
                             "200 corvane.clipboard\r\n"
                             "250 corvane.clipboard\n"
                             "300 screencapture.released\n"
                             "99999";
    const auto events = parseStageTrace(text);
    ASSERT_EQ(events.size(), 3U);
    EXPECT_EQ(events[0].stage, "screencapture.released");
    EXPECT_EQ(events[0].nanoseconds, 100);
    EXPECT_EQ(events[1].stage, "corvane.clipboard");
    EXPECT_EQ(events[1].nanoseconds, 250);
    const auto times = captureTimes(events);
    ASSERT_TRUE(times.total);
    // The repeated release at 300 stays in the event list, but the total runs from the first one:
    // 250 - 100 = 150 ns, which is 150e-6 ms.
    EXPECT_DOUBLE_EQ(*times.total, 150e-6);
}

// A program that writes no trace (an older build) leaves every stage empty; one whose tool
// does not trace still gives the program's own stages.
TEST(CaptureTrace, MissingEventsLeaveTheirStagesEmpty) {
    const auto none = captureTimes({});
    EXPECT_FALSE(none.total);
    for (const auto& stage : none.stages) EXPECT_FALSE(stage);

    std::vector<std::pair<std::string, double>> programOnly;
    for (const auto& event : kWholeCapture) {
        // Keeps the program's own events by their prefix. The release goes with the tool's events,
        // and without it there is neither a total nor a first stage.
        if (event.first.starts_with("corvane.")) programOnly.push_back(event);
    }
    const auto times = captureTimes(parseStageTrace(trace(0, programOnly)));
    EXPECT_FALSE(times.total);
    EXPECT_FALSE(times.stages.front());
    ASSERT_TRUE(times.stages.back());
    // Laid out at 156 and on the clipboard at 161: both ends are the program's, so this stage
    // survives.
    EXPECT_NEAR(*times.stages.back(), 5, 1e-6);
}

// An even count takes the mean of the two middle values, (2 + 3) / 2 = 2.5. median() throws on an
// empty list, whereas medianOf() skips empty entries, here leaving 1, 4 and 7, and returns nothing
// if none remain.
TEST(CaptureMedian, TakesTheMiddleOfWhatIsThere) {
    EXPECT_DOUBLE_EQ(median({5, 1, 3}), 3);
    EXPECT_DOUBLE_EQ(median({4, 1, 3, 2}), 2.5);
    EXPECT_THROW(median({}), std::invalid_argument);
    EXPECT_EQ(medianOf({std::nullopt, 7.0, std::nullopt, 1.0, 4.0}), 4.0);
    EXPECT_EQ(medianOf({std::nullopt}), std::nullopt);
}

// Builds three captures around the given figures. The offsets -4, 0 and 9 have the median 0 but a
// mean above it, so each median is exactly the argument passed in, and averaging instead would
// show up as a wrong value.
CaptureCaseFigures paragraph(double total, double warm, double pipeline) {
    CaptureCaseFigures figures;
    figures.name = "paragraph";
    figures.width = 675;
    figures.height = 160;
    figures.expectedCharacters = 187;
    for (double offset : {-4.0, 0.0, 9.0}) {
        auto events = kWholeCapture;
        // The last event is the clipboard, so moving it changes the total and the last stage and
        // leaves the other stages as they are in kWholeCapture.
        events.back().second = total + offset;
        figures.captures.push_back(captureTimes(parseStageTrace(trace(0, events))));
        // The benchmark's own view lies 2 ms above the traced total, which lets a test tell which
        // of the two was used.
        figures.seenTotals.push_back(total + offset + 2);
        figures.warmReadings.push_back(warm + offset);
        figures.pipelineRuns.push_back(pipeline + offset);
    }
    figures.ourErrors = {2, 187};
    figures.pipelineErrors = {10, 187};
    return figures;
}

TEST(CaptureTargets, CompareTheMedianTotalWithTheWarmEngineAndThePipeline) {
    struct Case {
        double total, warm, pipeline;
        std::optional<bool> withinWarm, withinPipeline;
    };
    // The limits are warm + 30 and 0.4 times the pipeline, both inclusive. For 110 and 500 they
    // are 140 and 200. In the last case a warm time of 200 raises the first limit to 230, so 201
    // fails only the second.
    const std::vector<Case> cases{
        {140, 110, 500, true, true},    // exactly warm + 30 ms
        {141, 110, 500, false, true},   // a millisecond over
        {200, 110, 500, false, true},   // exactly 0.4 of the pipeline
        {201, 200, 500, true, false},
    };
    for (const auto& [total, warm, pipeline, withinWarm, withinPipeline] : cases) {
        const auto targets = captureTargets(paragraph(total, warm, pipeline));
        EXPECT_EQ(targets.total, total);
        EXPECT_EQ(targets.withinWarmEngine, withinWarm) << total << " against " << warm;
        EXPECT_EQ(targets.withinPipeline, withinPipeline) << total << " against " << pipeline;
    }

    // Without a trace the benchmark's own view of the total counts; without a pipeline
    // figure there is nothing to compare.
    auto untraced = paragraph(150, 110, 500);
    // Default times carry no total, which forces the fallback to seenTotals: 150 + 2 = 152, over
    // the limit of 140.
    for (auto& capture : untraced.captures) capture = CaptureTimes{};
    untraced.pipelineRuns.clear();
    const auto targets = captureTargets(untraced);
    EXPECT_EQ(targets.total, 152);
    EXPECT_EQ(targets.withinWarmEngine, false);
    EXPECT_EQ(targets.withinPipeline, std::nullopt);
}

TEST(CaptureReport, PrintsEveryStageTheTotalsAndTheVerdicts) {
    // This case has only the seen total, 102 ms, which is within 90 + 30. The other case, at 180
    // ms, misses 110 + 30 but meets 0.4 x 500 = 200.
    auto untraced = paragraph(100, 90, 400);
    untraced.name = "line";
    for (auto& capture : untraced.captures) capture = CaptureTimes{};
    untraced.pipelineRuns.clear();
    untraced.notes.push_back("grab | tesseract | xclip run 1 changed no clipboard");
    std::ostringstream out;
    printCaptureReport(out, {paragraph(180, 110, 500), untraced});
    const std::string report = out.str();
    EXPECT_THAT(report, HasSubstr("Case paragraph: 675 x 160 px, 187 characters, 3 captures"));
    for (const auto& stage : captureStages()) EXPECT_THAT(report, HasSubstr(std::string(stage.name)));
    // In these patterns a bare plus after a space allows for column padding of any width, and an
    // escaped one is a printed plus sign.
    EXPECT_THAT(report, ContainsRegex("tool: PNG encoding +10\\.0\n"));
    EXPECT_THAT(report, ContainsRegex("program: recognition +110\\.0\n"));
    EXPECT_THAT(report, ContainsRegex("release to clipboard, traced +180\\.0\n"));
    EXPECT_THAT(report, ContainsRegex("release to clipboard, seen by the benchmark +182\\.0\n"));
    // 2 errors in 187 characters are 1.0695 %, printed with two decimals.
    EXPECT_THAT(report, ContainsRegex("error rate, Corvane +1\\.07 %\n"));
    EXPECT_THAT(report, ContainsRegex("target: at most warm engine \\+ 30 ms +missed\n"));
    EXPECT_THAT(report, ContainsRegex("target: at most 0\\.4 of the pipeline +met\n"));
    // The untraced case: its stages are dashes, its pipeline target cannot be judged.
    EXPECT_THAT(report, ContainsRegex("Case line(.|\n)*tool: PNG encoding +-\n"));
    EXPECT_THAT(report, ContainsRegex("Case line(.|\n)*target: at most 0\\.4 of the pipeline +n/a\n"));
    // Matched as plain text, since the bars in the note would mean alternatives in a regular
    // expression.
    EXPECT_THAT(report, HasSubstr("note: grab | tesseract | xclip run 1 changed no clipboard"));
    // One missed case makes the overall verdict missed, while a case that cannot be judged does
    // not spoil a target the other case meets.
    EXPECT_THAT(report, ContainsRegex("Targets over all cases\n.*warm engine \\+ 30 ms +missed\n.*0\\.4 x .* +met\n"));
}

// Case names are checked against the list passed in and kept in the order typed, not in the order
// of that list. Options and names may be mixed freely.
TEST(CaptureBenchmarkOptions, ReadsTheCommandLine) {
    const std::vector<std::string> known{"line", "paragraph", "screen"};
    const auto defaults = parseCaptureBenchmarkOptions({}, known);
    EXPECT_EQ(defaults.captures, 8);
    EXPECT_FALSE(defaults.programs || defaults.help || defaults.busy);
    EXPECT_TRUE(defaults.cases.empty());

    const auto given =
        parseCaptureBenchmarkOptions({"screen", "--repeat", "3", "--busy", "--programs", "/tmp/old/bin", "line"}, known);
    EXPECT_EQ(given.captures, 3);
    EXPECT_TRUE(given.busy);
    EXPECT_EQ(given.programs, "/tmp/old/bin");
    EXPECT_EQ(given.cases, (std::vector<std::string>{"screen", "line"}));
    EXPECT_TRUE(parseCaptureBenchmarkOptions({"--help"}, known).help);

    // Pairs a command line with a part of the message it must cause: a missing value, a number
    // below the range, an unknown option and an unknown case.
    const std::vector<std::pair<std::vector<std::string>, std::string>> refused{
        {{"--programs"}, "--programs needs a value"},
        {{"--repeat", "0"}, "from 1 to 1000, not 0"},
        {{"--fast"}, "unexpected argument --fast"},
        {{"page"}, "no case page"},
    };
    for (const auto& [arguments, message] : refused) {
        try {
            parseCaptureBenchmarkOptions(arguments, known);
            // Reached only if the parser threw nothing. An exception of another type passes the
            // catch below and fails the test as well.
            ADD_FAILURE() << "accepted " << arguments.front();
        } catch (const std::invalid_argument& error) {
            EXPECT_THAT(error.what(), HasSubstr(message));
        }
    }
}

}  // namespace
}  // namespace corvane::bench
