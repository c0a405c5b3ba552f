#pragma once

#include "Corvane/helpers/PngDataFromCGImage.h"

#include <QSize>

#include <cstdint>
#include <optional>
#include <span>
#include <vector>

namespace corvane {

inline constexpr double kPdfRenderingResolution = 200.0;  // pixels per inch of the page

// A page whose bitmap would hold more pixels than this fails as a page. PDFs come from
// outside, and a page may be declared as large as 200 × 200 inches (1.6 billion pixels at
// 200 dpi); 40 million still takes an A1 page.
inline constexpr std::int64_t kMaximumPagePixels = 40'000'000;

// The bitmap size of a page of the given size in points at 200 dpi, each side truncated
// toward zero (612 × 792 points give 1700 × 2200). Absent when a side is not a finite
// positive size that fits an int, or the page exceeds kMaximumPagePixels.
std::optional<QSize> pdfPagePixelSize(double widthPoints, double heightPoints);

// Every page of a PDF rendered on white at 200 dpi and encoded as PNG, in page order. A page
// that cannot be rendered or encoded gets empty data. Data that does not open as a PDF (also
// a locked one) or has no pages gives one absent entry.
std::vector<std::optional<PngData>> pngPagesFromPDF(std::span<const std::uint8_t> pdf);

}  // namespace corvane
