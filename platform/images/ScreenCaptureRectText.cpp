/*
 * Converts between a rectangle and its comma-separated text. Parsing cuts one number at a time off
 * the front of the value and gives up at the first mismatch. Parsing and then formatting evens out
 * the spelling: "007,-0,10,20" becomes "7,0,10,20".
 */
#include "platform/images/ScreenCaptureRectText.h"

#include <array>
#include <charconv>
#include <cstddef>

namespace platform::images {
namespace {

std::optional<int> parseInteger(std::string_view text) {
    int value = 0;
    const auto* end = text.data() + text.size();
    auto [stop, error] = std::from_chars(text.data(), end, value);
    // std::from_chars takes no leading space or "+", and reports a number outside the range of int
    // as an error. The `stop` test refuses trailing characters, as in "12px".
    if (text.empty() || error != std::errc() || stop != end) return std::nullopt;
    return value;
}

}  // namespace

std::optional<ScreenCaptureRect> parseScreenCaptureRect(std::string_view value) {
    std::array<int, 4> numbers{};
    for (std::size_t index = 0; index < numbers.size(); ++index) {
        const auto comma = value.find(',');
        const bool last = index + 1 == numbers.size();
        // A comma must follow every number but the last: "1,2,3" fails at index 2, "1,2,3,4,5" at
        // index 3.
        if (last != (comma == std::string_view::npos)) return std::nullopt;
        auto number = parseInteger(value.substr(0, comma));
        if (!number) return std::nullopt;
        numbers[index] = *number;
        // On the last round `comma` is npos, and npos + 1 would wrap to 0.
        value.remove_prefix(last ? value.size() : comma + 1);
    }
    return ScreenCaptureRect{numbers[0], numbers[1], numbers[2], numbers[3]};
}

std::string formatScreenCaptureRect(const ScreenCaptureRect& rect) {
    return std::to_string(rect.x) + "," + std::to_string(rect.y) + "," + std::to_string(rect.width) + "," +
           std::to_string(rect.height);
}

std::optional<std::string> screenCaptureRectText(std::string_view value) {
    const auto rect = parseScreenCaptureRect(value);
    if (!rect) return std::nullopt;
    return formatScreenCaptureRect(*rect);
}

}  // namespace platform::images
