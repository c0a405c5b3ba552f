// Feeds arbitrary bytes to the opening of a PDF from outside and renders its first two
// pages, small, so that one input stays fast: the page and object limits, poppler's parsing
// of a damaged file and its rendering of whatever pages come of it.
#include "Corvane/helpers/PdfObjectSlots.h"
#include "Corvane/helpers/PdfPages.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <span>
#include <string_view>
#include <variant>

namespace {

using namespace corvane::helpers;

// 36 dpi gives a Letter page 306 × 396 pixels; the cap keeps a page declared huge as cheap.
constexpr PdfRendering kSmall{36.0, 250'000};

void renderFirstPages(PdfPages& pages) {
    if (pages.count() < 1 || pages.count() > kMaximumPdfPages) __builtin_trap();
    for (int index = 0; index < std::min(pages.count(), 2); ++index) {
        const PngData png = pages.render(index);
        if (!png.empty() && std::string_view(reinterpret_cast<const char*>(png.data()),
                                             std::min<std::size_t>(png.size(), 4)) != "\x89PNG")
            __builtin_trap();
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::span<const std::uint8_t> bytes(data, size);
    auto opened = PdfPages::open(bytes, kSmall);
    if (auto* pages = std::get_if<PdfPages>(&opened)) {
        if (claimedPdfObjectSlots(bytes) > kMaximumPdfObjects) __builtin_trap();
        renderFirstPages(*pages);
    }
    return 0;
}
