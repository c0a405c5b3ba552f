#pragma once

#include "Corvane/helpers/PdfPagePixelSize.h"

#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace corvane::helpers {

// What corvane-pdfpage is asked for: one page of the PDF on its standard input, rendered as
// PdfPages::render does.
struct PdfPageRequest {
    int index = 0;
    PdfRendering rendering;
};

inline constexpr std::string_view kPdfPageUsage =
    "usage: corvane-pdfpage PAGE DOTS_PER_INCH MAXIMUM_PIXELS < document.pdf > page.png";

// The program's arguments for a request, its program name not counted.
std::vector<std::string> pdfPageArguments(const PdfPageRequest& request);

// The request the arguments make: none unless they are exactly a page index of at least 0, a
// finite positive resolution and a positive pixel cap, each a whole decimal number but the
// resolution.
std::optional<PdfPageRequest> parsePdfPageArguments(std::span<const std::string_view> arguments);

}  // namespace corvane::helpers
