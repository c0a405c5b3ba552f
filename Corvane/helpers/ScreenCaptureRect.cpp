#include "Corvane/helpers/ScreenCaptureRect.h"

#include "Corvane/helpers/PngTextChunks.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <fstream>
#include <thread>
#include <vector>

namespace corvane {
namespace {

using namespace std::chrono_literals;

constexpr int kMaximumRetries = 15;
constexpr auto kFirstDelay = 5ms;
constexpr auto kLongestDelay = 100ms;

// Absent when the file cannot be opened; a file that is not (yet) a PNG has no chunks.
std::optional<std::vector<PngTextChunk>> textChunksOfFile(const std::filesystem::path& file) {
    std::ifstream stream(file, std::ios::binary);
    if (!stream) return std::nullopt;
    return readPngTextChunks(stream).value_or(std::vector<PngTextChunk>{});
}

const PngTextChunk* rectChunk(const std::vector<PngTextChunk>& chunks) {
    auto found = std::find_if(chunks.begin(), chunks.end(),
                              [](const PngTextChunk& chunk) { return chunk.keyword == kScreenCaptureRectKeyword; });
    return found == chunks.end() ? nullptr : &*found;
}

std::optional<int> parseInteger(std::string_view text) {
    int value = 0;
    const auto* end = text.data() + text.size();
    auto [stop, error] = std::from_chars(text.data(), end, value);
    if (text.empty() || error != std::errc() || stop != end) return std::nullopt;
    return value;
}

}  // namespace

void sleepFor(std::chrono::milliseconds delay) { std::this_thread::sleep_for(delay); }

std::optional<std::string> screenCaptureRectText(std::string_view value) {
    std::array<int, 4> numbers{};
    for (std::size_t index = 0; index < numbers.size(); ++index) {
        const auto comma = value.find(',');
        const bool last = index + 1 == numbers.size();
        if (last != (comma == std::string_view::npos)) return std::nullopt;
        auto number = parseInteger(value.substr(0, comma));
        if (!number) return std::nullopt;
        numbers[index] = *number;
        value.remove_prefix(last ? value.size() : comma + 1);
    }
    return std::to_string(numbers[0]) + "," + std::to_string(numbers[1]) + "," + std::to_string(numbers[2]) + "," +
           std::to_string(numbers[3]);
}

std::string readScreenCaptureRect(const std::filesystem::path& file, const Sleeper& sleep) {
    const std::string fallback(kFallbackScreenCaptureRect);
    auto chunks = textChunksOfFile(file);
    if (!chunks) return fallback;
    auto delay = std::chrono::milliseconds(kFirstDelay);
    for (int retries = 0; rectChunk(*chunks) == nullptr && retries < kMaximumRetries; ++retries) {
        sleep(delay);
        chunks = textChunksOfFile(file);
        if (!chunks) return fallback;
        delay = std::min(delay * 2, std::chrono::milliseconds(kLongestDelay));
    }
    const PngTextChunk* chunk = rectChunk(*chunks);
    if (chunk == nullptr) return fallback;
    return screenCaptureRectText(chunk->text).value_or(fallback);
}

}  // namespace corvane
