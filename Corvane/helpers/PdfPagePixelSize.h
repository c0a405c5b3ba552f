#pragma once

#include <QSize>

#include <cstdint>
#include <optional>

namespace corvane::helpers {

inline constexpr double kPdfRenderingResolution = 200.0;  // pixels per inch of the page

// A page whose bitmap would hold more pixels than this fails as a page. PDFs come from
// outside, and a page may be declared as large as 200 × 200 inches (1.6 billion pixels at
// 200 dpi); 40 million still takes an A1 page.
inline constexpr std::int64_t kMaximumPagePixels = 40'000'000;

// How pages are turned into bitmaps. The defaults are the import's; a smaller resolution or
// cap keeps a fuzzing run fast.
struct PdfRendering {
    double dotsPerInch = kPdfRenderingResolution;
    std::int64_t maximumPagePixels = kMaximumPagePixels;
};

// The bitmap size of a page of the given size in points, each side truncated toward zero
// (612 × 792 points give 1700 × 2200 at 200 dpi). Absent when a side is not a finite positive
// size that fits an int, or the page exceeds the rendering's pixel cap.
std::optional<QSize> pdfPagePixelSize(double widthPoints, double heightPoints, const PdfRendering& rendering = {});

}  // namespace corvane::helpers
