/*
 * Writes a date as UTC text, or "unknown" when gmtime_r cannot represent it.
 */
#include "platform/foundation/ISO8601Date.h"

#include <array>
#include <ctime>

namespace platform {

std::string iso8601String(Date date) {
    // Floor, not truncation: half a second before the epoch gives 23:59:59 of the day before.
    const auto seconds = std::chrono::floor<std::chrono::seconds>(date);
    const std::time_t time = std::chrono::system_clock::to_time_t(seconds);
    std::tm parts{};
    if (gmtime_r(&time, &parts) == nullptr) return "unknown";
    std::array<char, 64> text{};
    const std::size_t length = std::strftime(text.data(), text.size(), "%Y-%m-%dT%H:%M:%SZ", &parts);
    return std::string(text.data(), length);
}

}  // namespace platform
