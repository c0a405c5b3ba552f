#pragma once

#include <QSize>

#include <cstdint>
#include <optional>

namespace corvane::helpers {

inline constexpr double kPdfRenderingResolution = 200.0;  // pixels per inch of the page

// The most pixels a page's bitmap may hold. PDFs come from outside, and a page may be declared
// as large as 200 × 200 inches (1.6 billion pixels at 200 dpi); 40 million take an A1 page at
// the full resolution, and a larger page at the largest resolution that fits (an A0 page at
// 160 dpi), where the text of a large-format page is large enough to read.
inline constexpr std::int64_t kMaximumPagePixels = 40'000'000;

// How pages are turned into bitmaps. The defaults are the import's; a smaller resolution or
// cap keeps a fuzzing run fast.
struct PdfRendering {
    double dotsPerInch = kPdfRenderingResolution;
    std::int64_t maximumPagePixels = kMaximumPagePixels;
};

// The bitmap of a page: its size and the resolution it is drawn at.
struct PdfPagePixels {
    QSize size;
    double dotsPerInch = 0;

    bool operator==(const PdfPagePixels&) const = default;
};

// The bitmap of a page of the given size in points, each side truncated toward zero: at the
// rendering's resolution when that fits its pixel cap (612 × 792 points give 1700 × 2200 at
// 200 dpi), else at the largest resolution whose bitmap does. Absent when a side is not a
// finite positive size, or comes to less than one pixel or more than an int holds.
std::optional<PdfPagePixels> pdfPagePixelSize(double widthPoints, double heightPoints,
                                              const PdfRendering& rendering = {});

}  // namespace corvane::helpers
