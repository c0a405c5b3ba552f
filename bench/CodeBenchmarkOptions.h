#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace corvane::bench {

// The command line: corvane-bench-codes [--save FOLDER] [--repeat N] [FOLDER]
struct CodeBenchmarkOptions {
    std::optional<std::filesystem::path> save;    // where to keep the drawn fixtures (NAME.png, NAME.txt)
    int timedReadings = 1;                        // per reader and image; the median counts
    std::optional<std::filesystem::path> folder;  // read its NAME.png/NAME.txt pairs instead
    bool help = false;
};

// Throws std::invalid_argument with a message for the user.
CodeBenchmarkOptions parseCodeBenchmarkOptions(const std::vector<std::string>& arguments);

extern const char* const kCodeBenchmarkUsage;

}  // namespace corvane::bench
