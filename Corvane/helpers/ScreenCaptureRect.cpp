/*
 * Looks up the capture rectangle in a screenshot's text chunks, polling with growing delays while
 * the file may still be incomplete. Each attempt opens the file afresh and searches from its
 * start, so it sees what was written since the last one.
 */
#include "Corvane/helpers/ScreenCaptureRect.h"

#include "platform/foundation/Sleep.h"
#include "platform/images/FindPngTextChunk.h"
#include "platform/images/ScreenCaptureRectText.h"

#include <algorithm>
#include <chrono>
#include <fstream>
#include <optional>

namespace corvane::helpers {
namespace {

using namespace std::chrono_literals;
using platform::images::kScreenCaptureRectKeyword;
using platform::images::PngTextChunkSearch;

constexpr int kMaximumRetries = 15;
constexpr std::chrono::milliseconds kFirstDelay = 5ms;
constexpr std::chrono::milliseconds kLongestDelay = 100ms;

bool isRect(std::string_view text) { return platform::images::screenCaptureRectText(text).has_value(); }

// Absent when the file cannot be opened; a file that is not (yet) a PNG has no chunks.
std::optional<PngTextChunkSearch> searchFile(const std::filesystem::path& file) {
    std::ifstream stream(file, std::ios::binary);
    if (!stream) return std::nullopt;
    return platform::images::findPngTextChunk(stream, kScreenCaptureRectKeyword, isRect);
}

}  // namespace

std::string readScreenCaptureRect(const std::filesystem::path& file, const std::stop_token& stopToken) {
    const std::string fallback(platform::images::kFallbackScreenCaptureRect);
    auto search = searchFile(file);
    auto delay = kFirstDelay;
    // Only a missing keyword is worth waiting for. A file that cannot be opened, or one whose
    // keyword came with an unusable value, ends the loop at once.
    for (int retries = 0; search && !search->keywordSeen && retries < kMaximumRetries; ++retries) {
        platform::sleepFor(delay, stopToken);
        search = searchFile(file);
        // The delay doubles up to the cap: after 80 ms, 160 is cut to 100.
        delay = std::min(delay * 2, kLongestDelay);
    }
    if (!search || !search->text) return fallback;
    return platform::images::screenCaptureRectText(*search->text).value_or(fallback);
}

}  // namespace corvane::helpers
