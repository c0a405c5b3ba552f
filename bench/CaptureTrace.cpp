#include "bench/CaptureTrace.h"

#include <charconv>
#include <map>

namespace corvane::bench {
namespace {

constexpr std::string_view kReleased = "screencapture.released";
constexpr std::string_view kClipboard = "corvane.clipboard";

std::optional<TraceEvent> parseLine(std::string_view line) {
    const auto space = line.find(' ');
    if (space == std::string_view::npos || space == 0 || space + 1 == line.size()) return std::nullopt;
    std::int64_t nanoseconds = 0;
    const auto [end, error] = std::from_chars(line.data(), line.data() + space, nanoseconds);
    if (error != std::errc() || end != line.data() + space) return std::nullopt;
    const auto stage = line.substr(space + 1);
    if (stage.find_first_of(" \t\r") != std::string_view::npos) return std::nullopt;
    return TraceEvent{std::string(stage), nanoseconds};
}

}  // namespace

std::vector<TraceEvent> parseStageTrace(std::string_view text) {
    std::vector<TraceEvent> events;
    while (!text.empty()) {
        const auto end = text.find('\n');
        const auto line = text.substr(0, end);
        if (auto event = parseLine(line)) events.push_back(std::move(*event));
        if (end == std::string_view::npos) break;
        text.remove_prefix(end + 1);
    }
    return events;
}

const std::vector<CaptureStage>& captureStages() {
    static const std::vector<CaptureStage> stages{
        {"tool", "crop (release to picture)", kReleased, "screencapture.cropped"},
        {"tool", "PNG encoding", "screencapture.cropped", "screencapture.encoded"},
        {"tool", "writing the file", "screencapture.encoded", "screencapture.written"},
        {"tool", "sound wait", "screencapture.written", "screencapture.exiting"},
        {"tool", "exit", "screencapture.exiting", "corvane.tool-exited"},
        {"program", "noticing the exit", "corvane.tool-exited", "corvane.file-handed"},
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
    std::map<std::string, std::int64_t, std::less<>> first;
    for (const auto& event : events) first.try_emplace(event.stage, event.nanoseconds);
    const auto between = [&](std::string_view from, std::string_view to) -> std::optional<double> {
        const auto start = first.find(from);
        const auto end = first.find(to);
        if (start == first.end() || end == first.end()) return std::nullopt;
        return static_cast<double>(end->second - start->second) / 1e6;
    };
    CaptureTimes times;
    for (const auto& stage : captureStages()) times.stages.push_back(between(stage.from, stage.to));
    times.total = between(kReleased, kClipboard);
    return times;
}

}  // namespace corvane::bench
