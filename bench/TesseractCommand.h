#pragma once

#include <filesystem>
#include <optional>
#include <string>

namespace corvane::bench {

struct CommandReading {
    std::string text;
    double milliseconds = 0;  // from start to exit, loading the model included
};

// Reads `png` with the `tesseract` command-line program found on PATH, with English and
// its default settings (or the page segmentation mode `pageSegmentation`, `--psm`), the
// text written to standard output. The program is started with
// an argument list, never through a shell. Throws std::runtime_error when it cannot be
// started or does not exit with status 0.
CommandReading readWithTesseractCommand(const std::filesystem::path& png,
                                         std::optional<int> pageSegmentation = std::nullopt);

// The first line of `tesseract --version`, or "tesseract (version unknown)".
std::string tesseractCommandVersion();

}  // namespace corvane::bench
