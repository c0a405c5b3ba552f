#pragma once

#include <string_view>

namespace platform {

// The variable that turns the stage trace on: the path of the file the stages go to.
inline constexpr const char* kStageTraceVariable = "CORVANE_TRACE_FILE";

// Notes that the capture has reached `stage`, as one line "<CLOCK_MONOTONIC nanoseconds>
// <stage>\n" appended to the file CORVANE_TRACE_FILE names, so that a benchmark can split
// the time of one capture across this process and the screenshot tool (the monotonic clock
// is the same in every process of the machine). The line goes out in one write to a file
// opened for appending, so lines of several threads and processes never mix. Without the
// variable, or when the file cannot be written, nothing happens: the trace is a measuring
// aid and never fails the capture. Any thread.
void traceStage(std::string_view stage);

}  // namespace platform
