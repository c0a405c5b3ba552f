#pragma once

#include "Corvane/helpers/PdfPagePixelSize.h"
#include "Corvane/helpers/PngDataFromCGImage.h"

#include <cstdint>
#include <memory>
#include <span>
#include <variant>

namespace poppler {
class document;
}

namespace corvane::helpers {

// The most pages an import takes. What reaches it is a phone's scan or a document handed to
// Corvane to read, where a few dozen pages is already long. Each page costs a 200 dpi
// rendering and a recognition reading of a second or more while the import holds the capture
// operation, so 300 pages are several minutes of reading; a longer document is refused as a
// whole rather than read for an hour or cut short without a word.
inline constexpr int kMaximumPdfPages = 300;

// The most cross-reference slots a PDF may claim (claimedPdfObjectSlots). Poppler sets aside
// about 40 bytes a slot before reading anything, so a million is 40 MB, and over 3,000
// objects a page at the page limit: far more than a scan or a typeset document uses.
inline constexpr std::int64_t kMaximumPdfObjects = 1'000'000;

// Why a PDF is refused as a whole. The two size refusals mean the document is too big to
// import; the import tells them apart from data that simply holds no pages.
enum class PdfRefusal {
    notAPdfWithPages,  // not a PDF, damaged beyond repair, locked, or without pages
    tooManyPages,      // more than kMaximumPdfPages pages
    tooManyObjects,    // claims more than kMaximumPdfObjects objects: too large to even open
};

// The pages of a PDF from outside, rendered on white and encoded as PNG one at a time, when
// asked for and in any order. Nothing is rendered ahead or kept, so memory stays that of the
// open document plus the page being rendered, whatever the page count.
//
// Stopping: between calls nothing runs, so a caller stops by asking for no further page.
// A page under way cannot be interrupted (poppler-cpp has no abort hook), and nothing bounds
// the drawing work a page asks for: the import renders each page in corvane-pdfpage, which it
// can end (renderPdfPageApart).
//
// Threads: an object may be moved to and used on any thread, but only by one thread at a
// time; poppler's document is not safe for concurrent use.
class PdfPages {
public:
    // Opens a copy of the bytes, or tells why it refuses them. Refused before poppler sees
    // them: a claim of more than kMaximumPdfObjects objects. Refused before any page is made:
    // more than kMaximumPdfPages pages, whether real or merely declared. Poppler takes a page
    // tree's /Count on trust up to the number of slots, and a linearized file's page count on
    // trust outright; making page i then walks the tree up to it, caching every page on the
    // way, so a trusted count of millions is never to be walked. Opening and counting cost
    // no more than the slots the limit allows.
    static std::variant<PdfPages, PdfRefusal> open(std::span<const std::uint8_t> pdf,
                                                   const PdfRendering& rendering = {});

    PdfPages(PdfPages&&) noexcept;
    PdfPages& operator=(PdfPages&&) noexcept;
    ~PdfPages();

    // At least 1 and at most kMaximumPdfPages; the declared count, so pages past the real
    // ones render as empty data.
    int count() const;

    // Page `index` (0-based, below count()) rendered on white, turned by the page's own
    // rotation, at the rendering's resolution or, for a page too large for its pixel cap, the
    // largest one that fits it (pdfPagePixelSize), as PNG. Empty data when the page cannot be
    // made, its size is no size, or it fails to render or encode.
    PngData render(int index);

private:
    PdfPages(std::unique_ptr<poppler::document> document, const PdfRendering& rendering);

    std::unique_ptr<poppler::document> document_;
    PdfRendering rendering_;
};

}  // namespace corvane::helpers
