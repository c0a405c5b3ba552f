#pragma once

#include "bench/BenchmarkCase.h"
#include "bench/CodeImage.h"
#include "bench/CodeSymbol.h"

#include <string>
#include <vector>

namespace corvane::bench {

// How one image of the code benchmark is drawn: a block of screen text (if any) and the
// codes in a row to its right on a page in a theme, then turned and scaled as a whole.
struct CodeFixture {
    std::string name;
    Theme theme = Theme::light;
    std::vector<std::string> text;  // lines of 13 px screen text left of the codes; none: codes alone
    std::vector<CodeSymbol> codes;  // left to right
    double angle = 0;               // degrees, clockwise
    double scale = 1;               // fractional display scaling, applied last with smoothing
    int pageWidth = 0;              // the page is at least this large, the row in its top left corner
    int pageHeight = 0;
};

// Draws the fixture as a PNG whose expected payloads are its codes' (left to right). The
// image's `file` is left empty. Throws std::runtime_error when it cannot be drawn.
CodeImage drawCodeFixture(const CodeFixture& fixture);

}  // namespace corvane::bench
