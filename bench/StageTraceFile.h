#pragma once

#include "bench/CaptureTrace.h"

#include <filesystem>
#include <vector>

namespace corvane::bench {

// The stage trace file a process writes to, read as it grows.
class StageTraceFile {
public:
    explicit StageTraceFile(std::filesystem::path path);

    // The events written since the last call (all of them the first time); none while the
    // file does not exist.
    std::vector<TraceEvent> newEvents();

private:
    std::filesystem::path path_;
    std::uintmax_t offset_ = 0;
};

// The monotonic clock's time now, in the nanoseconds of the trace.
std::int64_t traceClockNanoseconds();

}  // namespace corvane::bench
