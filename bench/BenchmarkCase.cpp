/*
 * Turns a cases file into BenchmarkCase values, one row at a time. readBenchmarkCases drops
 * skipped rows, demands the header as the first remaining row and hands each later row to the
 * field parsers. These throw std::invalid_argument without knowing their place in the file; the
 * reader adds file and line and passes the message on as std::runtime_error.
 */
#include "bench/BenchmarkCase.h"

#include "bench/SplitText.h"

#include <charconv>
#include <fstream>
#include <stdexcept>

namespace corvane::bench {
namespace {

constexpr std::string_view kHeader = "id\tkind\tfont\tsize\ttheme\ttext";

// The whole field has to be a number: "13px" stops from_chars at the p and is refused, as is a
// number too large for int. 6 and 200 themselves pass.
int parsedPixelSize(std::string_view field) {
    int size = 0;
    const auto [end, error] = std::from_chars(field.data(), field.data() + field.size(), size);
    if (error != std::errc() || end != field.data() + field.size() || size < 6 || size > 200) {
        throw std::invalid_argument("size is not a pixel size: " + std::string(field));
    }
    return size;
}

Theme parsedTheme(std::string_view field) {
    if (field == "light") return Theme::light;
    if (field == "dark") return Theme::dark;
    throw std::invalid_argument("theme is neither light nor dark: " + std::string(field));
}

BenchmarkCase parsedCase(std::string_view row) {
    const auto fields = splitText(row, '\t');
    if (fields.size() != 6) throw std::invalid_argument("expected 6 tab-separated fields");
    if (fields[0].empty()) throw std::invalid_argument("empty id");
    // Escapes are resolved after the split, so an escaped tab in the text cannot add a seventh
    // field.
    return {std::string(fields[0]), std::string(fields[1]), std::string(fields[2]), parsedPixelSize(fields[3]),
            parsedTheme(fields[4]), unescapedText(fields[5])};
}

bool isSkipped(std::string_view row) { return row.empty() || row.front() == '#'; }

}  // namespace

std::string unescapedText(std::string_view field) {
    std::string text;
    for (std::size_t index = 0; index < field.size(); ++index) {
        const char next = index + 1 < field.size() ? field[index + 1] : '\0';
        if (field[index] != '\\' || (next != 'n' && next != 't' && next != '\\')) {
            text.push_back(field[index]);
            continue;
        }
        text.push_back(next == 'n' ? '\n' : next == 't' ? '\t' : '\\');
        // Stepping over the second character keeps it from starting an escape of its own: two
        // backslashes and an n give one backslash and an n, not a line break.
        ++index;
    }
    return text;
}

std::vector<BenchmarkCase> readBenchmarkCases(const std::filesystem::path& file) {
    std::ifstream stream(file);
    if (!stream) throw std::runtime_error("cannot read " + file.string());
    std::vector<BenchmarkCase> cases;
    bool headerSeen = false;
    int lineNumber = 0;
    for (std::string row; std::getline(stream, row);) {
        // Counted before rows are skipped, so messages give the line's place in the file itself.
        ++lineNumber;
        if (!row.empty() && row.back() == '\r') row.pop_back();
        if (isSkipped(row)) continue;
        const std::string where = file.string() + ":" + std::to_string(lineNumber) + ": ";
        if (!headerSeen) {
            if (row != kHeader) throw std::runtime_error(where + "expected the header row");
            headerSeen = true;
            continue;
        }
        try {
            cases.push_back(parsedCase(row));
        } catch (const std::invalid_argument& error) {
            throw std::runtime_error(where + error.what());
        }
    }
    return cases;
}

std::filesystem::path bundledCasesFile() { return CORVANE_BENCH_CASES_FILE; }

}  // namespace corvane::bench
