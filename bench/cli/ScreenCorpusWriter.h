#pragma once

#include <QtGui/QImage>

#include <filesystem>
#include <string>
#include <vector>

namespace corvane::bench {

// One screen of the corpus: the captured text area and the text it shows.
struct CapturedScreen {
    std::string name;                // NAME of NAME.png, its first word the kind of screen
    QImage image;                    // cropped to the text area, in device pixels
    std::vector<std::string> lines;  // as shown, top to bottom
    std::vector<std::string> joined;  // the running text's paragraphs; empty when it is the lines
};

// Writes NAME.png, NAME.txt (the lines) and, when the running text differs from the lines,
// NAME.joined.txt into `folder`. Throws std::runtime_error when a file cannot be written.
void writeCapturedScreen(const std::filesystem::path& folder, const CapturedScreen& screen);

}  // namespace corvane::bench
