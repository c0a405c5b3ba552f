/*
 * Turns small HTML documents into PDF pages, renders them back to pixels and pairs each picture
 * with the text its layout holds. capturedPage() drives the steps: pdfOf() lays the document out
 * for the PDF writer and draws it, laidOutText() then reads the line breaks that layout made, and
 * renderedPage() rasterises the bytes. Picture and expected text agree only because both come from
 * the same layout, so the document must not be laid out again in between.
 */
#include "PdfScreens.h"

#include "Corvane/helpers/PdfPages.h"
#include "DocumentLines.h"
#include "ScreenGrab.h"

#include <QtCore/QBuffer>
#include <QtGui/QAbstractTextDocumentLayout>
#include <QtGui/QPageSize>
#include <QtGui/QPainter>
#include <QtGui/QPdfWriter>
#include <QtGui/QTextDocument>

#include <stdexcept>

namespace corvane::bench {
namespace {

// Used both for the PDF writer's units and as the default rendering resolution, so by default one
// layout unit becomes one pixel.
constexpr double kScreenResolution = 96.0;

// Mixes curly and straight quotes, both dashes, an ellipsis and a disc list. The literal is broken
// before "curly" because a hex escape takes in every hex digit that follows it, and would swallow
// the c.
const char* const kProse =
    "<p>The team said \xE2\x80\x9Cship it\xE2\x80\x9D \xE2\x80\x94 but Ana\xE2\x80\x99s note read: \"not "
    "yet\xE2\x80\xA6\" The release (v1.0) moved from 10 to 11 May \xE2\x80\x93 again, and nobody's plan "
    "survived.</p>"
    "<p>It's a plain 'straight' quote, a \xE2\x80\x98" "curly\xE2\x80\x99 one, and a well-known "
    "dash-separated word. Corvane\xE2\x84\xA2 and \xC2\xA9 notices stay.</p>"
    "<ul><li>First item: install 1.2.0l on host O0</li>"
    "<li>Second \xE2\x80\x94 a \xE2\x80\x9Cquoted\xE2\x80\x9D item</li>"
    "<li>Third \xE2\x80\x93 with an ellipsis\xE2\x80\xA6</li></ul>";

const char* const kCode =
    "<p>Run the command below; don't type the \"$\" sign\xE2\x80\xA6</p>"
    "<pre>$ for f in *.txt; do wc -l \"$f\"; done | sort -n\n"
    "if (a[i] &lt; b &amp;&amp; (c | d)) { x = ~y; }\n"
    "path = \"C:\\\\tmp\\\\{name}\" `date` 'O0 1lI'</pre>"
    "<p>Output goes to stdout \xE2\x80\x94 or to a file \xE2\x80\x93 see \xE2\x80\x9Cman wc\xE2\x80\x9D.</p>";

// The title block of a site plan on an A1 sheet, in letters of 60 and 36 points.
const char* const kPoster =
    "<p style=\"font-size:60pt\">Site plan revision 7 approved</p>"
    "<p style=\"font-size:36pt\"><b>North Meadow Housing, Phase 2</b></p>";

// The title block of a sheet whose lines of small print keep it at its size: a bold title
// of 60 points and a line of 36 over lines of 14 and 10.
const char* const kTitleBlock =
    "<p style=\"font-size:60pt\"><b>North Meadow Housing</b></p>"
    "<p style=\"font-size:36pt\"><b>Site plan, revision 7</b></p>"
    "<p style=\"font-size:14pt\">Drawing 104 of 120, scale 1:500, drawn by the county planning office.</p>"
    "<p style=\"font-size:10pt\">Checked and approved for construction on 12 March. All dimensions are in "
    "metres.<br>Do not scale from this drawing; report any difference to the site engineer.</p>";

// One page to make. Height and resolution have defaults, so an entry that stops after the width is
// 120 mm high and rendered at 96 dpi.
struct Page {
    std::string name;
    const char* html;
    QFont font;
    double widthMillimetres;
    double heightMillimetres = 120;
    double dotsPerInch = kScreenResolution;
};

// Draws the whole document on a single page and never starts a second one. Text that runs past the
// page height would still be listed by laidOutText() but be absent from the picture, so a page
// must be high enough for its HTML.
QByteArray pdfOf(QTextDocument& document, double widthMillimetres, double heightMillimetres) {
    QBuffer buffer;
    buffer.open(QIODevice::WriteOnly);
    QPdfWriter writer(&buffer);
    writer.setResolution(static_cast<int>(kScreenResolution));
    writer.setPageSize(QPageSize(QSizeF(widthMillimetres, heightMillimetres), QPageSize::Millimeter));
    writer.setPageMargins(QMarginsF(0, 0, 0, 0));
    // Laid out for the PDF's own units, so the lines read back are the lines drawn.
    document.documentLayout()->setPaintDevice(&writer);
    // The page size is taken from the writer, in its own units: 110 mm at 96 per inch is 110 /
    // 25.4 x 96, about 416 wide. This width decides where lines wrap.
    document.setPageSize(QSizeF(writer.width(), writer.height()));
    QPainter painter(&writer);
    // Black ink whatever palette the application has at the moment, as a PDF viewer shows it.
    QAbstractTextDocumentLayout::PaintContext context;
    context.palette.setColor(QPalette::Text, Qt::black);
    document.documentLayout()->draw(&painter, context);
    // Ending the painter completes the PDF; the buffer is read only after that.
    painter.end();
    return buffer.data();
}

// The span only points into `pdf`, which the caller keeps alive for the whole call. The page comes
// back as PNG bytes and is decoded into a fixed 32-bit format. A refused document or an empty or
// undecodable page throws, which ends the run rather than leaving a screen without a picture.
QImage renderedPage(const QByteArray& pdf, double dotsPerInch) {
    const std::span bytes(reinterpret_cast<const std::uint8_t*>(pdf.constData()), static_cast<std::size_t>(pdf.size()));
    auto opened = helpers::PdfPages::open(bytes, {dotsPerInch, helpers::kMaximumPagePixels});
    auto* pages = std::get_if<helpers::PdfPages>(&opened);
    if (!pages) throw std::runtime_error("poppler refused the PDF it was given");
    const auto png = pages->render(0);
    QImage image;
    if (png.empty() || !image.loadFromData(png.data(), static_cast<int>(png.size()), "PNG")) {
        throw std::runtime_error("poppler did not render the page");
    }
    return image.convertToFormat(QImage::Format_RGB32);
}

CapturedScreen capturedPage(const Page& page) {
    QTextDocument document;
    document.setDefaultFont(page.font);
    document.setDocumentMargin(24);
    document.setHtml(QString::fromUtf8(page.html));
    const QByteArray pdf = pdfOf(document, page.widthMillimetres, page.heightMillimetres);
    // Read after pdfOf(), since the line breaks are those of the layout made for the page width.
    auto [lines, paragraphs] = laidOutText(document);
    const QImage image = renderedPage(pdf, page.dotsPerInch);
    // The page is mostly blank paper; the crop keeps the printed part with 8 pixels around it.
    return {page.name, image.copy(contentRect(image, image.rect(), 8)), std::move(lines), std::move(paragraphs)};
}

}  // namespace

std::vector<CapturedScreen> capturedPdfScreens() {
    // The first two pages are shaped like a narrow column, about 416 by 454 pixels for the prose;
    // the last two are A1 sheets, 594 by 841 mm, with their own resolution.
    const std::vector<Page> pages{
        {"pdf-prose", kProse, QFont(QStringLiteral("Liberation Serif"), 11), 110},
        {"pdf-code", kCode, QFont(QStringLiteral("DejaVu Sans"), 10), 150},
        // Imported whole, at the import's resolution.
        {"pdf-poster", kPoster, QFont(QStringLiteral("DejaVu Sans"), 12), 594, 841, helpers::kPdfRenderingResolution},
        {"pdf-titleblock", kTitleBlock, QFont(QStringLiteral("DejaVu Sans"), 12), 594, 841,
         helpers::kPdfRenderingResolution},
    };
    std::vector<CapturedScreen> screens;
    for (const auto& page : pages) screens.push_back(capturedPage(page));
    return screens;
}

}  // namespace corvane::bench
