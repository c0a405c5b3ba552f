#pragma once

#include <compare>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace platform::desktop {

// A release number of dotted decimal parts ("1.4.10"), compared part by part as numbers, so
// that 1.10 is newer than 1.9. Missing parts count as zero: 1.2 and 1.2.0 are the same
// release.
class ReleaseVersion {
public:
    // Release 0.
    ReleaseVersion() = default;

    // One to sixteen parts of decimal digits, each below 2^32, separated by single dots;
    // anything else (signs, blanks, letters, an empty part) is no version.
    static std::optional<ReleaseVersion> parse(std::string_view text);

    std::string toString() const;

    friend std::strong_ordering operator<=>(const ReleaseVersion& left, const ReleaseVersion& right);
    friend bool operator==(const ReleaseVersion& left, const ReleaseVersion& right) {
        return (left <=> right) == std::strong_ordering::equal;
    }

private:
    std::vector<std::uint32_t> parts_{0};
};

}  // namespace platform::desktop
