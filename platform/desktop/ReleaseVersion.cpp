/*
 * Reads, prints and orders dotted release numbers. parse cuts the text at each dot and hands the
 * pieces to parsedPart; one bad piece rejects the whole text. Printing keeps the parts as parsed,
 * so 1.2 and 1.2.0 compare equal yet print differently.
 */
#include "platform/desktop/ReleaseVersion.h"

#include <algorithm>
#include <charconv>

namespace platform::desktop {
namespace {

constexpr std::size_t kMostParts = 16;

std::optional<std::uint32_t> parsedPart(std::string_view text) {
    if (text.empty() || !std::all_of(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; })) {
        return std::nullopt;
    }
    std::uint32_t value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    // Digits alone can still overflow: 4294967296 is out of range and gives no part.
    if (error != std::errc() || end != text.data() + text.size()) return std::nullopt;
    return value;
}

}  // namespace

std::optional<ReleaseVersion> ReleaseVersion::parse(std::string_view text) {
    ReleaseVersion version;
    // A default version already holds a 0, which would turn "1.2" into 0.1.2.
    version.parts_.clear();
    while (true) {
        const auto dot = text.find('.');
        const auto part = parsedPart(text.substr(0, dot));
        if (!part || version.parts_.size() == kMostParts) return std::nullopt;
        version.parts_.push_back(*part);
        if (dot == std::string_view::npos) return version;
        // After a final dot the rest is empty, so the next round rejects "1.".
        text.remove_prefix(dot + 1);
    }
}

std::string ReleaseVersion::toString() const {
    std::string text;
    for (const auto part : parts_) {
        if (!text.empty()) text += '.';
        text += std::to_string(part);
    }
    return text;
}

std::strong_ordering operator<=>(const ReleaseVersion& left, const ReleaseVersion& right) {
    const auto count = std::max(left.parts_.size(), right.parts_.size());
    // For 1.2 against 1.2.1 the third round compares 0 with 1, so 1.2 is older.
    for (std::size_t index = 0; index < count; ++index) {
        const std::uint32_t leftPart = index < left.parts_.size() ? left.parts_[index] : 0;
        const std::uint32_t rightPart = index < right.parts_.size() ? right.parts_[index] : 0;
        if (const auto order = leftPart <=> rightPart; order != 0) return order;
    }
    return std::strong_ordering::equal;
}

}  // namespace platform::desktop
