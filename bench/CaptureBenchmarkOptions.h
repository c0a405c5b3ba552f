#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace corvane::bench {

// The command line: corvane-bench-capture [--repeat N] [--programs FOLDER] [--busy] [CASE...]
struct CaptureBenchmarkOptions {
    int captures = 8;                                // timed captures per case; the median counts
    bool busy = false;                               // one spinning process per CPU while measuring
    std::optional<std::filesystem::path> programs;  // holds corvane and corvane-screencapture
    std::vector<std::string> cases;                 // the cases to run, in this order; empty: all
    bool help = false;
};

// Throws std::invalid_argument with a message for the user; a case name that is not one
// of `knownCases` is such an error too.
CaptureBenchmarkOptions parseCaptureBenchmarkOptions(const std::vector<std::string>& arguments,
                                                     const std::vector<std::string>& knownCases);

extern const char* const kCaptureBenchmarkUsage;

}  // namespace corvane::bench
