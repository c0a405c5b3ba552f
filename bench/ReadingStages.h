#pragma once

#include "bench/CaptureTrace.h"

#include <optional>
#include <string_view>
#include <vector>

namespace corvane::bench {

// The benchmark's own marks around one reading, beside the recognizer's traced stages.
inline constexpr std::string_view kReadingRequested = "bench.requested";  // the recovery entry is called
inline constexpr std::string_view kReadingReturned = "bench.returned";    // it returned the lines
inline constexpr std::string_view kReadingLaidOut = "bench.laid-out";     // the text layout made the texts

// One step of a warm reading, from one traced event to the next.
struct ReadingStage {
    std::string_view name;
    std::string_view from;
    std::string_view to;
};

// The steps of a reading in their order: the requests and the recovery entry up to the
// recognizer, decoding and scaling the image, taking an engine, the engine's page layout,
// its line recognition, reading the lines out of it (with the ink corrections), the way
// back through the recovery entry, and the application's text layout.
const std::vector<ReadingStage>& readingStages();

// Milliseconds per stage of readingStages(), each from the first time its events appear;
// absent where an event is missing (a build without the trace, or a capture read on
// several engines, which recognizes bands instead of the page).
std::vector<std::optional<double>> readingStageTimes(const std::vector<TraceEvent>& events);

}  // namespace corvane::bench
