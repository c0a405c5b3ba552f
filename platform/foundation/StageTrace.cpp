/*
 * Appends one timestamped line per stage to the file an environment variable names, opening and
 * closing that file on each call.
 */
#include "platform/foundation/StageTrace.h"

#include <fcntl.h>
#include <time.h>
#include <unistd.h>

#include <cstdint>
#include <cstdlib>
#include <string>

namespace platform {
namespace {

// Read once: a trace that is off costs one test per stage.
const std::string& traceFile() {
    // The initialiser runs once even when several threads arrive together, so a later change of
    // the variable has no effect. Unset and empty both mean off.
    static const std::string path = [] {
        const char* value = std::getenv(kStageTraceVariable);
        return std::string(value != nullptr ? value : "");
    }();
    return path;
}

}  // namespace

void traceStage(std::string_view stage) {
    const std::string& path = traceFile();
    if (path.empty()) return;
    timespec now{};
    ::clock_gettime(CLOCK_MONOTONIC, &now);
    // Widened before the multiplication; 12 s and 5 ns give 12000000005.
    const auto nanoseconds = static_cast<std::int64_t>(now.tv_sec) * 1'000'000'000 + now.tv_nsec;
    std::string line = std::to_string(nanoseconds);
    line += ' ';
    line += stage;
    line += '\n';
    const int descriptor = ::open(path.c_str(), O_WRONLY | O_APPEND | O_CREAT | O_CLOEXEC, 0600);
    if (descriptor < 0) return;
    [[maybe_unused]] const auto written = ::write(descriptor, line.data(), line.size());
    ::close(descriptor);
}

}  // namespace platform
