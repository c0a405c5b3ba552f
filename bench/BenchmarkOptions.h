#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace corvane::bench {

// The command line: corvane-bench-recognition [--cases FILE] [--save FOLDER] [--repeat N] [FOLDER]
struct BenchmarkOptions {
    std::filesystem::path cases;                // the fixtures to draw; the bundled ones by default
    std::optional<std::filesystem::path> save;  // where to keep the drawn fixtures (NAME.png, NAME.txt)
    int timedReadings = 1;                      // per reader and image; the median counts
    std::optional<std::filesystem::path> folder;  // measure its NAME.png/NAME.txt pairs instead
    bool help = false;
};

// Throws std::invalid_argument with a message for the user.
BenchmarkOptions parseBenchmarkOptions(const std::vector<std::string>& arguments);

extern const char* const kBenchmarkUsage;

}  // namespace corvane::bench
