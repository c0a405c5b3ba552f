#pragma once

#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

namespace corvane::bench {

// One code as zbarimg reports it.
struct ZbarSymbol {
    std::string symbology;  // zbar's name: "QR-Code", "EAN-13", "CODE-128"...
    std::string payload;    // the data as zbarimg prints it

    bool operator==(const ZbarSymbol&) const = default;
};

struct ZbarReading {
    std::vector<ZbarSymbol> symbols;
    double milliseconds = 0;  // from start to exit, the program's start-up included
};

// The symbols of zbarimg's plain output: "TYPE:payload" for each code, a line each. A
// payload may hold line breaks, so a symbol starts only on a line that opens with one of
// zbar's symbology names and a colon; any other line continues the payload before it
// (a line before the first symbol is ignored). Its XML form would mark the boundaries,
// but zbarimg 0.23 writes text with non-ASCII letters there as broken base64.
std::vector<ZbarSymbol> parseZbarOutput(std::string_view output);

// Reads `image` with the `zbarimg` program found on PATH, its default decoders, started
// with an argument list, never through a shell. Exit status 4 is zbarimg's "no code
// found", an empty reading. Throws std::runtime_error when it cannot be started, crashes
// or exits with another status than 0 or 4.
ZbarReading readWithZbarimg(const std::filesystem::path& image);

// "zbarimg " and the output of `zbarimg --version`, or "zbarimg (version unknown)".
std::string zbarimgVersion();

}  // namespace corvane::bench
