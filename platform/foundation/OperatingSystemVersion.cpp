/*
 * Builds the system description from two independent sources, the distribution name in an
 * os-release file and the kernel release from uname(). Either may be absent, and
 * describeOperatingSystem() still yields text.
 */
#include "platform/foundation/OperatingSystemVersion.h"

#include <fstream>
#include <string_view>
#include <sys/utsname.h>

namespace platform {
namespace {

// os-release values follow shell quoting: either bare, or in single quotes (taken as
// they stand), or in double quotes where a backslash escapes the next character.
std::string unquoted(std::string_view value) {
    if (value.size() >= 2 && value.front() == '\'' && value.back() == '\'') {
        return std::string(value.substr(1, value.size() - 2));
    }
    // A value with unmatched quotes, or a lone quote character, is returned as it stands.
    if (value.size() < 2 || value.front() != '"' || value.back() != '"') return std::string(value);
    std::string text;
    const std::string_view inner = value.substr(1, value.size() - 2);
    for (std::size_t i = 0; i < inner.size(); ++i) {
        // Skips the backslash and keeps what follows, so `a\"b` becomes `a"b`; a backslash in last
        // place has nothing to escape and is kept.
        if (inner[i] == '\\' && i + 1 < inner.size()) ++i;
        text += inner[i];
    }
    return text;
}

std::optional<std::string> prettyNameIn(const std::filesystem::path& file) {
    std::ifstream in(file);
    if (!in) return std::nullopt;
    constexpr std::string_view key = "PRETTY_NAME=";
    std::string line;
    while (std::getline(in, line)) {
        if (line.compare(0, key.size(), key) != 0) continue;
        std::string name = unquoted(std::string_view(line).substr(key.size()));
        // The first matching line decides for this file: if its value is empty, later lines are
        // not read and osReleasePrettyName() moves on to the next candidate.
        return name.empty() ? std::nullopt : std::optional(name);
    }
    return std::nullopt;
}

std::optional<std::string> kernelRelease() {
    utsname names{};
    if (uname(&names) != 0 || names.release[0] == '\0') return std::nullopt;
    return std::string(names.release);
}

}  // namespace

std::optional<std::string> osReleasePrettyName(const std::vector<std::filesystem::path>& candidates) {
    for (const auto& file : candidates) {
        if (auto name = prettyNameIn(file)) return name;
    }
    return std::nullopt;
}

std::string describeOperatingSystem(const std::optional<std::string>& distribution,
                                    const std::optional<std::string>& kernelRelease) {
    // No distribution and release "6.1.0" give "Linux, kernel 6.1.0"; with neither, the result is
    // just "Linux".
    std::string text = distribution.value_or("Linux");
    if (kernelRelease) text += ", kernel " + *kernelRelease;
    return text;
}

std::string operatingSystemVersionString() { return describeOperatingSystem(osReleasePrettyName(), kernelRelease()); }

}  // namespace platform
