#pragma once

#include <chrono>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

namespace corvane {

// The text chunk in which the screenshot tool records the selected rectangle, "x,y,w,h" in
// root-window pixels.
inline constexpr std::string_view kScreenCaptureRectKeyword = "kMDItemScreenCaptureGlobalRect";
inline constexpr std::string_view kFallbackScreenCaptureRect = "0,0,100,100";

// Blocks the calling thread; tests pass one that records the delays instead.
using Sleeper = std::function<void(std::chrono::milliseconds)>;
void sleepFor(std::chrono::milliseconds delay);

// The rectangle value as the screenshot tool's "-R" argument takes it: exactly four integers
// separated by ",", written back in plain decimal. Anything else is absent.
std::optional<std::string> screenCaptureRectText(std::string_view value);

// The rectangle recorded in a screenshot file, or "0,0,100,100" when it cannot be read. The
// tool may still be finishing the file, so a file without the chunk is read again after 5,
// 10, 20, 40 and 80 ms and then every 100 ms, at most 15 times (1155 ms in all). A file
// that cannot be opened gives the fallback at once.
std::string readScreenCaptureRect(const std::filesystem::path& file, const Sleeper& sleep = sleepFor);

}  // namespace corvane
