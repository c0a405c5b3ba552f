#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace platform {

// The running system as a report names it, for example
// "Debian GNU/Linux 12 (bookworm), kernel 6.1.0-18-amd64". Only the distribution's
// name and the kernel release: nothing that identifies the machine or its user.
std::string operatingSystemVersionString();

// The PRETTY_NAME of the first readable os-release file in `candidates` that has a
// non-empty one; absent when none has.
std::optional<std::string> osReleasePrettyName(const std::vector<std::filesystem::path>& candidates = {
                                                   "/etc/os-release", "/usr/lib/os-release"});

// Joins the two parts; without a distribution name the system is just "Linux".
std::string describeOperatingSystem(const std::optional<std::string>& distribution,
                                    const std::optional<std::string>& kernelRelease);

}  // namespace platform
