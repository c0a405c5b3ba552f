/*
 * Turns a page request into three text arguments and back. Both directions must keep the same
 * order: page index, resolution, pixel cap. Writing checks nothing; parsing refuses values out of
 * range.
 */
#include "Corvane/helpers/PdfPageCommand.h"

#include <charconv>
#include <cmath>
#include <cstdint>
#include <array>

namespace corvane::helpers {
namespace {

template <typename Number>
std::optional<Number> numberOf(std::string_view text) {
    Number value{};
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    // from_chars stops at the first character it cannot use, so without the end test "12x" would
    // pass as 12. Leading spaces and a plus sign fail too.
    if (error != std::errc() || end != text.data() + text.size()) return std::nullopt;
    return value;
}

// The shortest text that reads back as the same number, so the child renders at exactly the
// resolution asked for.
std::string exactText(double number) {
    std::array<char, 32> text{};
    const auto result = std::to_chars(text.data(), text.data() + text.size(), number);
    return {text.data(), result.ptr};
}

}  // namespace

std::vector<std::string> pdfPageArguments(const PdfPageRequest& request) {
    return {std::to_string(request.index), exactText(request.rendering.dotsPerInch),
            std::to_string(request.rendering.maximumPagePixels)};
}

std::optional<PdfPageRequest> parsePdfPageArguments(std::span<const std::string_view> arguments) {
    if (arguments.size() != 3) return std::nullopt;
    const auto index = numberOf<int>(arguments[0]);
    const auto dotsPerInch = numberOf<double>(arguments[1]);
    const auto maximumPixels = numberOf<std::int64_t>(arguments[2]);
    // from_chars reads "inf" and "nan" as doubles, and neither is caught by the test against 0,
    // hence isfinite.
    if (!index || *index < 0 || !dotsPerInch || !std::isfinite(*dotsPerInch) || *dotsPerInch <= 0 || !maximumPixels ||
        *maximumPixels < 1) {
        return std::nullopt;
    }
    return PdfPageRequest{*index, {*dotsPerInch, *maximumPixels}};
}

}  // namespace corvane::helpers
