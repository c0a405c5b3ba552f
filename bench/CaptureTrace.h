#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace corvane::bench {

// One line of the stage trace that Corvane and its screenshot tool write when
// CORVANE_TRACE_FILE names a file: "<CLOCK_MONOTONIC nanoseconds> <stage>".
struct TraceEvent {
    std::string stage;
    std::int64_t nanoseconds = 0;
};

// The events of a trace in the order of its lines. A line that is not a number, one space
// and a stage name (a line torn by a crash, or an empty one) is skipped.
std::vector<TraceEvent> parseStageTrace(std::string_view text);

// One step of a capture's road, from one traced event to the next. `from` and `to` may list
// events that stand for each other, split at '|': the earliest in the trace counts.
struct CaptureStage {
    std::string_view side;  // "tool" or "program"
    std::string_view name;
    std::string_view from;
    std::string_view to;
};

// The stages from the button's release to the text on the clipboard, in their order.
const std::vector<CaptureStage>& captureStages();

// One capture's times in milliseconds: per stage of captureStages() (absent when its
// events are not in the trace), and from the release to the clipboard.
struct CaptureTimes {
    std::vector<std::optional<double>> stages;
    std::optional<double> total;
};

// The first time each event appears counts: a capture's trace holds each event once,
// and anything after it belongs to a later stage of no interest here.
CaptureTimes captureTimes(const std::vector<TraceEvent>& events);

}  // namespace corvane::bench
