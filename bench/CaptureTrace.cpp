/*
 * Turns the text of a stage trace into the times of one capture. parseStageTrace collects the
 * events line by line, captureStages names the two events that bound each step, and captureTimes
 * looks these up and subtracts. A time belongs to the stage at the same index of the table, so
 * users of the times must go by the table's order.
 */
#include "bench/CaptureTrace.h"

#include <charconv>
#include <map>

namespace corvane::bench {
namespace {

// Used by both the stage table and the total, so that they start and end at the same events.
constexpr std::string_view kReleased = "screencapture.released";
constexpr std::string_view kClipboard = "corvane.clipboard";
// Corvane learns that the file is whole from the tool's line, or, from a tool that sends
// none (an older one), from its exit; whichever comes first.
constexpr std::string_view kFileComplete = "corvane.file-written|corvane.tool-exited";

std::optional<TraceEvent> parseLine(std::string_view line) {
    const auto space = line.find(' ');
    // Refuses a line without a space, one that begins with a space and one with nothing after it.
    if (space == std::string_view::npos || space == 0 || space + 1 == line.size()) return std::nullopt;
    std::int64_t nanoseconds = 0;
    const auto [end, error] = std::from_chars(line.data(), line.data() + space, nanoseconds);
    // The number must fill everything up to the space: in "12x corvane.recognized" parsing stops
    // at the x, and the line is dropped. A number too large for 64 bits is refused through
    // `error`.
    if (error != std::errc() || end != line.data() + space) return std::nullopt;
    const auto stage = line.substr(space + 1);
    // Another space or a tab refuses the line, and so does the carriage return of a "\r\n" line
    // end.
    if (stage.find_first_of(" \t\r") != std::string_view::npos) return std::nullopt;
    return TraceEvent{std::string(stage), nanoseconds};
}

}  // namespace

std::vector<TraceEvent> parseStageTrace(std::string_view text) {
    std::vector<TraceEvent> events;
    while (!text.empty()) {
        const auto end = text.find('\n');
        // Without a newline `end` is npos and substr takes the rest, so an unfinished last line is
        // tried too.
        const auto line = text.substr(0, end);
        if (auto event = parseLine(line)) events.push_back(std::move(*event));
        // Must come before the prefix is removed: npos + 1 wraps to 0, nothing would be removed
        // and the loop would not end.
        if (end == std::string_view::npos) break;
        text.remove_prefix(end + 1);
    }
    return events;
}

const std::vector<CaptureStage>& captureStages() {
    // Each stage starts at the event where the one before it ends. With all events present, the
    // stages therefore add up to the total.
    static const std::vector<CaptureStage> stages{
        {"tool", "crop (release to picture)", kReleased, "screencapture.cropped"},
        {"tool", "PNG encoding", "screencapture.cropped", "screencapture.encoded"},
        {"tool", "writing the file", "screencapture.encoded", "screencapture.written"},
        {"tool", "handing the file over (line or exit)", "screencapture.written", kFileComplete},
        {"program", "taking the file on", kFileComplete, "corvane.file-handed"},
        {"program", "reading the file", "corvane.file-handed", "corvane.file-read"},
        {"program", "settings, gate, cache", "corvane.file-read", "corvane.recognition-started"},
        {"program", "recognition", "corvane.recognition-started", "corvane.recognized"},
        {"program", "saving the cache copy", "corvane.recognized", "corvane.cache-saved"},
        {"program", "layout", "corvane.cache-saved", "corvane.laid-out"},
        {"program", "clipboard", "corvane.laid-out", kClipboard},
    };
    return stages;
}

CaptureTimes captureTimes(const std::vector<TraceEvent>& events) {
    // The transparent comparison lets find take a string_view without building a string.
    std::map<std::string, std::int64_t, std::less<>> first;
    // try_emplace leaves an existing entry alone, so the first line of a stage wins, even if a
    // later line has a smaller time.
    for (const auto& event : events) first.try_emplace(event.stage, event.nanoseconds);
    // The earliest of the events `names` lists, split at '|'.
    const auto earliest = [&](std::string_view names) -> std::optional<std::int64_t> {
        std::optional<std::int64_t> found;
        while (true) {
            const auto bar = names.find('|');
            if (const auto event = first.find(names.substr(0, bar)); event != first.end()) {
                // Of events that stand for each other the smaller time counts: written at 5 and
                // exited at 7 gives 5, and with the exit alone it is 7.
                if (!found || event->second < *found) found = event->second;
            }
            if (bar == std::string_view::npos) return found;
            names.remove_prefix(bar + 1);
        }
    };
    const auto between = [&](std::string_view from, std::string_view to) -> std::optional<double> {
        const auto start = earliest(from);
        const auto end = earliest(to);
        if (!start || !end) return std::nullopt;
        // Nanoseconds to milliseconds: 2,500,000 becomes 2.5. The difference is signed, so an end
        // stamped before its start gives a negative time.
        return static_cast<double>(*end - *start) / 1e6;
    };
    CaptureTimes times;
    for (const auto& stage : captureStages()) times.stages.push_back(between(stage.from, stage.to));
    // Measured from the two outer events, not summed, so it is there even when stages in between
    // are absent.
    times.total = between(kReleased, kClipboard);
    return times;
}

}  // namespace corvane::bench
