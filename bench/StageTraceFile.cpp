/*
 * Reads a growing trace file in steps, each call resuming at the byte offset the one before it
 * reached, and tells the monotonic time in nanoseconds.
 */
#include "bench/StageTraceFile.h"

#include <time.h>

#include <fstream>
#include <iterator>
#include <string>

namespace corvane::bench {

StageTraceFile::StageTraceFile(std::filesystem::path path) : path_(std::move(path)) {}

std::vector<TraceEvent> StageTraceFile::newEvents() {
    std::ifstream file(path_, std::ios::binary);
    if (!file) return {};
    file.seekg(static_cast<std::streamoff>(offset_));
    const std::string text{std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
    // Only whole lines: the rest is read with the next call.
    const auto end = text.rfind('\n');
    if (end == std::string::npos) return {};
    // Moves past whole lines only: "a\nbc" adds 2, so "bc" is read again once its newline is
    // there.
    offset_ += end + 1;
    return parseStageTrace(std::string_view(text).substr(0, end + 1));
}

std::int64_t traceClockNanoseconds() {
    timespec now{};
    ::clock_gettime(CLOCK_MONOTONIC, &now);
    return static_cast<std::int64_t>(now.tv_sec) * 1'000'000'000 + now.tv_nsec;
}

}  // namespace corvane::bench
