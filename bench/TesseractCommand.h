#pragma once

#include <filesystem>
#include <optional>
#include <string>

namespace corvane::bench {

struct CommandReading {
    std::string text;
    double milliseconds = 0;  // from start to exit, loading the model included
};

// Reads `png` with the `tesseract` command-line program found on PATH, with `models`
// ("eng", "chi_sim+eng") and its default settings, the text written to standard output;
// with `singleBlock`, the page read as one block of text (`--psm 6`) instead of laid out
// automatically. The program is started with an argument list, never through a shell.
// Throws std::runtime_error when it cannot be started or does not exit with status 0.
CommandReading readWithTesseractCommand(const std::filesystem::path& png, const std::string& models = "eng",
                                        bool singleBlock = false);

// The first line of `tesseract --version`, or "tesseract (version unknown)".
std::string tesseractCommandVersion();

}  // namespace corvane::bench
