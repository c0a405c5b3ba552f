#pragma once

#include <optional>
#include <string>

namespace corvane {

// The facts about the running application that a diagnostics report names besides the
// record itself. None of them identifies the machine or the user.
struct ReportFacts {
    std::optional<std::string> shortVersion;      // the marketing version, e.g. "1.0.0"
    std::optional<std::string> buildVersion;      // the build number
    std::optional<std::string> bundleIdentifier;
    std::string systemVersion;                    // distribution and kernel release

    // The facts of this process, read now.
    static ReportFacts current();
};

}  // namespace corvane
