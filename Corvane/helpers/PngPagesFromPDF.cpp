/*
 * Turns a PDF held in memory into one PNG per page, all within a single call. The document is
 * opened from the caller's bytes, then each page in turn is measured, drawn by poppler into a
 * bitmap of that size and encoded. A page that fails leaves empty data in its place, so an entry's
 * position stays the page's index; a document that fails as a whole gives a single absent entry
 * instead.
 */
#include "Corvane/helpers/PngPagesFromPDF.h"

#include <poppler/cpp/poppler-document.h>
#include <poppler/cpp/poppler-global.h>
#include <poppler/cpp/poppler-image.h>
#include <poppler/cpp/poppler-page-renderer.h>
#include <poppler/cpp/poppler-page.h>

#include <QImage>

#include <climits>
#include <cmath>
#include <memory>
#include <mutex>

namespace corvane {
namespace {

// Poppler reports every flaw of a damaged file on standard error; a failed page already
// says enough.
void silencePoppler() {
    static std::once_flag once;
    // The error function is global to poppler, so it is set once per process, whichever thread
    // gets here first.
    std::call_once(once, [] { poppler::set_debug_error_function([](const std::string&, void*) {}, nullptr); });
}

// One side in pixels, at 72 points to the inch: 595 points come to 1652.7 and are cut to 1652. The
// range is checked before the cast, because converting a double that an int cannot hold is
// undefined; NaN fails the finite test.
std::optional<int> pixelCount(double points) {
    const double pixels = std::trunc(points * kPdfRenderingResolution / 72.0);
    if (!std::isfinite(pixels) || pixels < 1.0 || pixels > static_cast<double>(INT_MAX)) return std::nullopt;
    return static_cast<int>(pixels);
}

// Poppler draws the crop box turned by the page's own rotation; for an ordinary page the
// crop box is the media box.
std::optional<QSize> renderedSize(const poppler::page& page) {
    const poppler::rectf box = page.page_rect(poppler::crop_box);
    const auto orientation = page.orientation();
    const bool turned = orientation == poppler::page::landscape || orientation == poppler::page::seascape;
    return turned ? pdfPagePixelSize(box.height(), box.width()) : pdfPagePixelSize(box.width(), box.height());
}

PngData renderPage(const poppler::document& document, int index) {
    std::unique_ptr<poppler::page> page(document.create_page(index));
    if (!page) return {};
    auto size = renderedSize(*page);
    if (!size) return {};
    poppler::page_renderer renderer;
    renderer.set_render_hints(poppler::page_renderer::antialiasing | poppler::page_renderer::text_antialiasing);
    renderer.set_paper_color(0xffffffff);
    renderer.set_image_format(poppler::image::format_rgb24);
    const poppler::image image = renderer.render_page(page.get(), kPdfRenderingResolution, kPdfRenderingResolution, 0,
                                                      0, size->width(), size->height());
    if (!image.is_valid()) return {};
    // format_rgb24 is three bytes a pixel, red first: QImage's RGB888, no alpha channel.
    const QImage view(reinterpret_cast<const uchar*>(image.const_data()), image.width(), image.height(),
                      image.bytes_per_row(), QImage::Format_RGB888);
    return pngDataFromCGImage(view).value_or(PngData{});
}

}  // namespace

std::optional<QSize> pdfPagePixelSize(double widthPoints, double heightPoints) {
    auto width = pixelCount(widthPoints);
    auto height = pixelCount(heightPoints);
    if (!width || !height) return std::nullopt;
    // Two sides that each fit an int can have a product that does not, hence the 64-bit
    // multiplication: 50,000 × 50,000 is 2.5 billion.
    if (static_cast<std::int64_t>(*width) * *height > kMaximumPagePixels) return std::nullopt;
    return QSize(*width, *height);
}

std::vector<std::optional<PngData>> pngPagesFromPDF(std::span<const std::uint8_t> pdf) {
    silencePoppler();
    if (pdf.empty() || pdf.size() > static_cast<std::size_t>(INT_MAX)) return {std::nullopt};
    // Loading raw data makes no copy: the document reads from the caller's bytes, so it must not
    // outlive this call.
    std::unique_ptr<poppler::document> document(
        poppler::document::load_from_raw_data(reinterpret_cast<const char*>(pdf.data()), static_cast<int>(pdf.size())));
    if (!document || document->is_locked() || document->pages() < 1) return {std::nullopt};
    std::vector<std::optional<PngData>> pages;
    pages.reserve(static_cast<std::size_t>(document->pages()));
    for (int index = 0; index < document->pages(); ++index) pages.emplace_back(renderPage(*document, index));
    return pages;
}

}  // namespace corvane
