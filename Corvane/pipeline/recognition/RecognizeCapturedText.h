#pragma once

#include <array>
#include <filesystem>
#include <functional>
#include <stop_token>
#include <string_view>

namespace corvane::pipeline {

// The recognition languages the image analyzer reads first, before the text requests.
inline constexpr std::array<std::string_view, 6> visionKitFirstLanguages{"zh-Hans", "zh-Hant", "yue-Hans",
                                                                        "yue-Hant", "ja-JP",   "ko-KR"};

// The text handler of every text capture: reads the capture file on a worker, recognizes
// it and ends in the delivered text, the no-text handling, the failure alert or, when
// cancelled, silence. Called on the main thread; `done` runs there once all of that is over.
void recognizeCapturedText(const std::filesystem::path& captureFile, std::function<void()> done);

// The work of the handler, on the worker: reads the file and picks the route.
void recognizeScreenshotFile(const std::filesystem::path& captureFile, const std::stop_token& stopToken);

}  // namespace corvane::pipeline
