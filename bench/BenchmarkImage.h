#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace corvane::bench {

// An image the benchmark measures, with the text it shows.
struct BenchmarkImage {
    std::string name;
    std::vector<std::uint8_t> png;
    std::filesystem::path file;  // where the PNG lies on disk (the command-line program reads it)
    std::string expectedText;
    std::optional<int> pixelSize;  // unknown for images from a folder
    // The running text where it differs from the lines (a folder's NAME.joined.txt): what the
    // joined layout should give. Absent: the lines are the running text.
    std::optional<std::string> joinedText = std::nullopt;
};

}  // namespace corvane::bench
