#pragma once

#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

namespace corvane::bench {

enum class Theme { light, dark };

// One fixture of the benchmark: screen text drawn in a font at a pixel size and a theme.
// A line of `text` that holds a tab is drawn as two columns, the part before the tab on
// the left.
struct BenchmarkCase {
    std::string id;
    std::string kind;  // prose, code, ui, url, digits, columns
    std::string font;  // a family name: "DejaVu Sans", "DejaVu Sans Mono", "Liberation Sans", "Liberation Serif"
    int pixelSize = 13;
    Theme theme = Theme::light;
    std::string text;  // escapes resolved
};

// Reads a cases file: tab-separated rows "id kind font size theme text" under a header
// row, '#' lines and blank lines skipped, "\n", "\t" and "\\" in the text resolved.
// Throws std::runtime_error naming the line of a malformed row.
std::vector<BenchmarkCase> readBenchmarkCases(const std::filesystem::path& file);

// The cases that ship with the benchmark (bench/cases/cases.tsv in the source tree).
std::filesystem::path bundledCasesFile();

// The text of a cases file's field with its escapes resolved; an unknown escape is kept
// as written.
std::string unescapedText(std::string_view field);

}  // namespace corvane::bench
