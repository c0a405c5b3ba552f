#include "Corvane/helpers/PdfPages.h"

#include "Corvane/helpers/PdfObjectSlots.h"

#include <poppler/cpp/poppler-document.h>
#include <poppler/cpp/poppler-global.h>
#include <poppler/cpp/poppler-image.h>
#include <poppler/cpp/poppler-page-renderer.h>
#include <poppler/cpp/poppler-page.h>

#include <QImage>

#include <climits>
#include <mutex>
#include <utility>

namespace corvane::helpers {
namespace {

// Poppler reports every flaw of a damaged file on standard error; a failed page already
// says enough.
void silencePoppler() {
    static std::once_flag once;
    std::call_once(once, [] { poppler::set_debug_error_function([](const std::string&, void*) {}, nullptr); });
}

// Poppler draws the crop box turned by the page's own rotation; for an ordinary page the
// crop box is the media box.
std::optional<PdfPagePixels> renderedPixels(const poppler::page& page, const PdfRendering& rendering) {
    const poppler::rectf box = page.page_rect(poppler::crop_box);
    const auto orientation = page.orientation();
    const bool turned = orientation == poppler::page::landscape || orientation == poppler::page::seascape;
    return turned ? pdfPagePixelSize(box.height(), box.width(), rendering)
                  : pdfPagePixelSize(box.width(), box.height(), rendering);
}

PngData renderPage(const poppler::page& page, const PdfRendering& rendering) {
    const auto pixels = renderedPixels(page, rendering);
    if (!pixels) return {};
    poppler::page_renderer renderer;
    renderer.set_render_hints(poppler::page_renderer::antialiasing | poppler::page_renderer::text_antialiasing);
    renderer.set_paper_color(0xffffffff);
    renderer.set_image_format(poppler::image::format_rgb24);
    const poppler::image image =
        renderer.render_page(&page, pixels->dotsPerInch, pixels->dotsPerInch, 0, 0, pixels->size.width(),
                             pixels->size.height());
    if (!image.is_valid()) return {};
    // format_rgb24 is three bytes a pixel, red first: QImage's RGB888, no alpha channel.
    const QImage view(reinterpret_cast<const uchar*>(image.const_data()), image.width(), image.height(),
                      image.bytes_per_row(), QImage::Format_RGB888);
    return pngDataFromCGImage(view).value_or(PngData{});
}

std::unique_ptr<poppler::document> load(std::span<const std::uint8_t> pdf) {
    poppler::byte_array bytes(pdf.begin(), pdf.end());
    // The document takes the bytes over and reads from them for as long as it is open.
    return std::unique_ptr<poppler::document>(poppler::document::load_from_data(&bytes));
}

}  // namespace

std::variant<PdfPages, PdfRefusal> PdfPages::open(std::span<const std::uint8_t> pdf, const PdfRendering& rendering) {
    silencePoppler();
    if (pdf.empty() || pdf.size() > static_cast<std::size_t>(INT_MAX)) return PdfRefusal::notAPdfWithPages;
    if (claimedPdfObjectSlots(pdf) > kMaximumPdfObjects) return PdfRefusal::tooManyObjects;
    auto document = load(pdf);
    if (!document || document->is_locked() || document->pages() < 1) return PdfRefusal::notAPdfWithPages;
    if (document->pages() > kMaximumPdfPages) return PdfRefusal::tooManyPages;
    return PdfPages(std::move(document), rendering);
}

PdfPages::PdfPages(std::unique_ptr<poppler::document> document, const PdfRendering& rendering)
    : document_(std::move(document)), rendering_(rendering) {}

PdfPages::PdfPages(PdfPages&&) noexcept = default;
PdfPages& PdfPages::operator=(PdfPages&&) noexcept = default;
PdfPages::~PdfPages() = default;

int PdfPages::count() const { return document_->pages(); }

PngData PdfPages::render(int index) {
    if (index < 0 || index >= count()) return {};
    // Making page i walks the page tree up to it, caching each page on the way; the page
    // limit bounds what is cached.
    std::unique_ptr<poppler::page> page(document_->create_page(index));
    return page ? renderPage(*page, rendering_) : PngData{};
}

}  // namespace corvane::helpers
