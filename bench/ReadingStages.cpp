/*
 * Splits a reading into consecutive stages and turns trace events into their durations.
 * readingStages is the fixed table, and readingStageTimes returns one entry per row in the same
 * order, so the two can be paired by index.
 */
#include "bench/ReadingStages.h"

#include <map>
#include <string>

namespace corvane::bench {

const std::vector<ReadingStage>& readingStages() {
    // Each row starts at the event where the row before it ends. Without that chain the stages
    // would no longer add up to the whole reading.
    static const std::vector<ReadingStage> stages{
        {"request", kReadingRequested, "recognition.started"},
        {"decode, scale", "recognition.started", "recognition.prepared"},
        {"engine", "recognition.prepared", "recognition.engine-ready"},
        {"page layout", "recognition.engine-ready", "recognition.laid-out"},
        {"lines", "recognition.laid-out", "recognition.recognized"},
        {"line text", "recognition.recognized", "recognition.read"},
        {"recovery", "recognition.read", kReadingReturned},
        {"text layout", kReadingReturned, kReadingLaidOut},
    };
    return stages;
}

std::vector<std::optional<double>> readingStageTimes(const std::vector<TraceEvent>& events) {
    std::map<std::string, std::int64_t, std::less<>> first;
    // try_emplace leaves an existing entry alone, so a repeated stage keeps its first time.
    for (const auto& event : events) first.try_emplace(event.stage, event.nanoseconds);
    std::vector<std::optional<double>> times;
    for (const auto& stage : readingStages()) {
        const auto from = first.find(stage.from);
        const auto to = first.find(stage.to);
        // One missing event blanks the stages on both sides of it; an end before its start is
        // treated as missing too.
        if (from == first.end() || to == first.end() || to->second < from->second) {
            times.emplace_back();
        } else {
            // Nanoseconds to milliseconds: 2,500,000 becomes 2.5.
            times.emplace_back(static_cast<double>(to->second - from->second) / 1e6);
        }
    }
    return times;
}

}  // namespace corvane::bench
