#include "Corvane/helpers/PdfPages.h"

#include "tests/Corvane/helpers/PdfWriter.h"

#include <QImage>

#include <gtest/gtest.h>

#include <cstdint>
#include <ostream>
#include <random>
#include <span>
#include <string>
#include <variant>
#include <vector>

#if defined(__SANITIZE_ADDRESS__)
#define CORVANE_ASAN 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define CORVANE_ASAN 1
#endif
#endif

#ifdef CORVANE_ASAN
// The sanitizer runtime's own count; GCC ships no header that declares it.
extern "C" std::size_t __sanitizer_get_current_allocated_bytes();
#else
#include <malloc.h>
#endif

namespace corvane::helpers {
namespace {

using test::bytesOf;
using test::pdfOf;
using test::PdfPage;
using test::PdfWriter;

PdfPages opened(const std::vector<std::uint8_t>& pdf, const PdfRendering& rendering = {}) {
    auto result = PdfPages::open(pdf, rendering);
    if (auto* refusal = std::get_if<PdfRefusal>(&result)) ADD_FAILURE() << "refused: " << static_cast<int>(*refusal);
    return std::move(std::get<PdfPages>(result));
}

QImage decoded(const PngData& png) {
    if (png.empty()) return {};
    return QImage::fromData(png.data(), static_cast<int>(png.size()), "PNG");
}

// A black square one inch (72 points) wide, `inches` from the left and one inch from the bottom.
std::string squareAt(int inches) { return "0 0 0 rg " + std::to_string(72 * inches) + " 72 72 72 re f"; }

TEST(PdfPages, RendersEachPageOnWhiteAtTwoHundredDpi) {
    // The bytes are gone before any page is rendered: the sequence reads its own copy.
    auto pages = opened(pdfOf({{612, 792, squareAt(1)}, {300, 200, ""}}));
    ASSERT_EQ(pages.count(), 2);

    QImage first = decoded(pages.render(0));
    ASSERT_EQ(first.size(), QSize(1700, 2200));
    EXPECT_FALSE(first.hasAlphaChannel());
    EXPECT_EQ(first.pixelColor(10, 10), QColor(Qt::white));
    // The square covers pixels 200 to 400 across and, counted from the top, 1800 to 2000.
    EXPECT_EQ(first.pixelColor(300, 1900), QColor(Qt::black));
    EXPECT_EQ(first.pixelColor(300, 1750), QColor(Qt::white));
    EXPECT_EQ(first.pixelColor(450, 1900), QColor(Qt::white));

    EXPECT_EQ(decoded(pages.render(1)).size(), QSize(833, 555));
}

TEST(PdfPages, RendersThePageAskedForInAnyOrderAndAgain) {
    auto pages = opened(pdfOf({{612, 792, squareAt(1)}, {612, 792, squareAt(3)}, {612, 792, squareAt(5)}}));
    for (int index : {2, 0, 1, 2}) {
        QImage image = decoded(pages.render(index));
        ASSERT_EQ(image.size(), QSize(1700, 2200)) << "page " << index;
        for (int square = 0; square < 3; ++square) {
            const QColor expected = square == index ? QColor(Qt::black) : QColor(Qt::white);
            EXPECT_EQ(image.pixelColor(300 + 400 * square, 1900), expected)
                << "page " << index << ", square " << square;
        }
    }
}

TEST(PdfPages, APageThatCannotBeMadeOrRenderedIsEmptyDataInItsPlace) {
    // A page a tenth of a point wide has no pixel to draw.
    auto pages = opened(pdfOf({{612, 792, ""}, {0.1, 0.1, "0 0 0 rg 0 0 1 1 re f"}, {612, 792, ""}}));
    ASSERT_EQ(pages.count(), 3);
    EXPECT_FALSE(pages.render(0).empty());
    EXPECT_TRUE(pages.render(1).empty());
    EXPECT_EQ(decoded(pages.render(2)).size(), QSize(1700, 2200));
    EXPECT_TRUE(pages.render(-1).empty());
    EXPECT_TRUE(pages.render(3).empty());

    // A page tree that counts three pages but holds one.
    PdfWriter writer;
    writer.add("<< /Type /Catalog /Pages 2 0 R >>");
    writer.add("<< /Type /Pages /Kids [3 0 R] /Count 3 >>");
    writer.add("<< /Type /Page /Parent 2 0 R /MediaBox [0 0 612 792] >>");
    auto counted = opened(writer.finish(1));
    ASSERT_EQ(counted.count(), 3);
    EXPECT_FALSE(counted.render(0).empty());
    EXPECT_TRUE(counted.render(1).empty());
    EXPECT_TRUE(counted.render(2).empty());
}

TEST(PdfPages, ARotatedPageIsRenderedTurned) {
    auto pages = opened(pdfOf({{612, 792, "", 90}}));
    EXPECT_EQ(decoded(pages.render(0)).size(), QSize(2200, 1700));
}

TEST(PdfPages, RendersAtTheCallersResolutionAndPixelCap) {
    const auto letter = pdfOf({{612, 792, squareAt(1)}});
    // At 36 dpi the one-inch square is 36 pixels wide: 36 to 72 across, 324 to 360 down.
    QImage small = decoded(opened(letter, {36, 200'000}).render(0));
    ASSERT_EQ(small.size(), QSize(306, 396));
    EXPECT_EQ(small.pixelColor(54, 342), QColor(Qt::black));
}

// A page larger than the pixel cap is drawn whole at the largest resolution that fits it, so
// the text of a large-format page is there to read, large.
TEST(PdfPages, APageOverThePixelCapIsRenderedWholeAtTheResolutionThatFits) {
    struct Case {
        double width, height;
        std::int64_t cap;
        QSize size;
    };
    for (const auto& [width, height, cap, size] : {Case{612, 792, 121'175, QSize(305, 395)},  // 306 × 396 is one too many
                                                   Case{2384, 3370, 400'000, QSize(531, 751)}}) {  // A0 at 16 dpi
        SCOPED_TRACE(width);
        // A black inch square one inch from the left and from the bottom: only where the whole
        // page is drawn to the bitmap's size does it land in its place.
        QImage image = decoded(opened(pdfOf({{width, height, squareAt(1)}}), {200, cap}).render(0));
        ASSERT_EQ(image.size(), size);
        const double pixelsPerInch = size.width() / (width / 72);
        const int across = static_cast<int>(1.5 * pixelsPerInch);
        const int down = size.height() - static_cast<int>(1.5 * pixelsPerInch);
        EXPECT_EQ(image.pixelColor(across, down), QColor(Qt::black));
        EXPECT_EQ(image.pixelColor(across, down - static_cast<int>(pixelsPerInch)), QColor(Qt::white));
    }
}

// A page tree of `count` pages written by hand, each page a tiny blank one.
std::vector<std::uint8_t> blankPages(int count) {
    return pdfOf(std::vector<PdfPage>(static_cast<std::size_t>(count), PdfPage{72, 72, ""}));
}

TEST(PdfPages, TakesUpToTheLimitOfPagesAndRefusesAnyMoreAsAWhole) {
    auto atLimit = PdfPages::open(blankPages(kMaximumPdfPages));
    ASSERT_TRUE(std::holds_alternative<PdfPages>(atLimit));
    EXPECT_EQ(std::get<PdfPages>(atLimit).count(), kMaximumPdfPages);
    EXPECT_FALSE(std::get<PdfPages>(atLimit).render(kMaximumPdfPages - 1).empty());

    auto overLimit = PdfPages::open(blankPages(kMaximumPdfPages + 1));
    ASSERT_TRUE(std::holds_alternative<PdfRefusal>(overLimit));
    EXPECT_EQ(std::get<PdfRefusal>(overLimit), PdfRefusal::tooManyPages);
}

// A linearized file, whose first object states the page count a reader may take on trust.
// Its /L must be the file's length, written here in place of a placeholder of equal width.
std::vector<std::uint8_t> linearizedClaiming(long pages) {
    PdfWriter writer;
    writer.add("<< /Linearized 1 /L 0000000000 /H [0 0] /O 4 /E 0 /N " + std::to_string(pages) + " /T 0 >>");
    const int catalog = writer.add("<< /Type /Catalog /Pages 3 0 R >>");
    writer.add("<< /Type /Pages /Kids [4 0 R] /Count 1 >>");
    writer.add("<< /Type /Page /Parent 3 0 R /MediaBox [0 0 612 792] >>");
    auto pdf = writer.finish(catalog);
    std::string length = std::to_string(pdf.size());
    length.insert(0, 10 - length.size(), '0');
    std::string text(pdf.begin(), pdf.end());
    text.replace(text.find("0000000000 /H"), 10, length);
    return bytesOf(text);
}

// Ends a file with a pointer to its cross-reference section, which starts at `section`.
std::vector<std::uint8_t> pointingAt(const std::string& text, const std::string& section) {
    return bytesOf(text + "startxref\n" + std::to_string(text.find(section)) + "\n%%EOF\n");
}

struct RefusalCase {
    const char* name;
    std::vector<std::uint8_t> pdf;
    PdfRefusal expected;
};

void PrintTo(const RefusalCase& refusal, std::ostream* out) { *out << refusal.name; }

class PdfRefused : public ::testing::TestWithParam<RefusalCase> {};

TEST_P(PdfRefused, AsAWholeForTheRightReason) {
    auto result = PdfPages::open(GetParam().pdf);
    ASSERT_TRUE(std::holds_alternative<PdfRefusal>(result)) << std::get<PdfPages>(result).count() << " pages";
    EXPECT_EQ(std::get<PdfRefusal>(result), GetParam().expected);
}

// Each hostile file is a few hundred bytes; without the guards the object claims cost poppler
// over a gigabyte and seconds to open, and the page claims gave tens of millions of pages.
INSTANTIATE_TEST_SUITE_P(
    Files, PdfRefused,
    ::testing::Values(
        RefusalCase{"empty", {}, PdfRefusal::notAPdfWithPages},
        RefusalCase{"plain text", bytesOf("This is plain text, not a PDF."), PdfRefusal::notAPdfWithPages},
        RefusalCase{"no pages", pdfOf({}), PdfRefusal::notAPdfWithPages},
        RefusalCase{"a page over the limit", blankPages(kMaximumPdfPages + 1), PdfRefusal::tooManyPages},
        RefusalCase{"a page tree counting 900 pages",
                    bytesOf("%PDF-1.4\n1 0 obj << /Type /Catalog /Pages 2 0 R >> endobj\n"
                            "2 0 obj << /Type /Pages /Kids [3 0 R] /Count 900 >> endobj\n"
                            "3 0 obj << /Type /Page /Parent 2 0 R /MediaBox [0 0 612 792] >> endobj\n"
                            "trailer << /Size 1000 /Root 1 0 R >>\n%%EOF\n"),
                    PdfRefusal::tooManyPages},
        RefusalCase{"a linearized file claiming two billion pages", linearizedClaiming(2'000'000'000),
                    PdfRefusal::tooManyPages},
        RefusalCase{"a page tree counting 30 million pages in a table of as many slots",
                    bytesOf("%PDF-1.4\n1 0 obj << /Type /Catalog /Pages 2 0 R >> endobj\n"
                            "2 0 obj << /Type /Pages /Kids [3 0 R] /Count 30000000 >> endobj\n"
                            "3 0 obj << /Type /Page /Parent 2 0 R /MediaBox [0 0 612 792] >> endobj\n"
                            "trailer << /Size 30000001 /Root 1 0 R >>\n%%EOF\n"),
                    PdfRefusal::tooManyObjects},
        RefusalCase{"a table section of 30 million entries",
                    pointingAt("%PDF-1.4\n1 0 obj << /Type /Catalog /Pages 2 0 R >> endobj\n"
                               "xref\n0 30000000\n0000000000 65535 f \ntrailer << /Size 4 /Root 1 0 R >>\n",
                               "xref"),
                    PdfRefusal::tooManyObjects},
        RefusalCase{"a cross-reference stream of 30 million slots",
                    pointingAt("%PDF-1.5\n1 0 obj << /Type /Catalog /Pages 2 0 R >> endobj\n"
                               "4 0 obj << /Type /XRef /Si#7Ae 30000000 /W [1 2 1] /Root 1 0 R /Length 0 >>\n"
                               "stream\n\nendstream endobj\n",
                               "4 0 obj"),
                    PdfRefusal::tooManyObjects},
        RefusalCase{"a damaged file with object number 30 million",
                    bytesOf("%PDF-1.4\n1 0 obj << /Type /Catalog /Pages 2 0 R >> endobj\n"
                            "30000000 0 obj null endobj\n%%EOF\n"),
                    PdfRefusal::tooManyObjects}));

TEST(PdfPages, APageCountPopplerDoesNotBelieveIsRefusedToo) {
    // /Count far beyond the objects the file could hold; whichever refusal it gets, no page
    // sequence comes of it.
    auto result =
        PdfPages::open(bytesOf("%PDF-1.4\n1 0 obj << /Type /Catalog /Pages 2 0 R >> endobj\n"
                               "2 0 obj << /Type /Pages /Kids [3 0 R] /Count 30000000 >> endobj\n"
                               "3 0 obj << /Type /Page /Parent 2 0 R /MediaBox [0 0 612 792] >> endobj\n"
                               "trailer << /Size 4 /Root 1 0 R >>\n%%EOF\n"));
    EXPECT_TRUE(std::holds_alternative<PdfRefusal>(result));
}

TEST(PdfPages, ATruncatedPdfIsRefusedOrRendersWithoutCrashing) {
    auto pdf = pdfOf({{612, 792, squareAt(1)}, {612, 792, squareAt(2)}});
    for (std::size_t keep : {pdf.size() / 4, pdf.size() / 2, pdf.size() - 30}) {
        auto result = PdfPages::open(std::span(pdf.data(), keep));
        if (auto* pages = std::get_if<PdfPages>(&result))
            for (int index = 0; index < pages->count(); ++index) pages->render(index);
    }
}

std::int64_t heapInUse() {
#ifdef CORVANE_ASAN
    return static_cast<std::int64_t>(__sanitizer_get_current_allocated_bytes());
#else
    const auto info = mallinfo2();
    return static_cast<std::int64_t>(info.uordblks + info.hblkhd);
#endif
}

// Pages three inches square, each covered by one shared image of noise at the rendering's
// own resolution, so that every page's PNG is as large as its pixels (about 1 MB).
std::vector<std::uint8_t> noisePages(int count) {
    constexpr int side = 600;
    std::mt19937 random(7);
    std::string noise(side * side * 3, '\0');
    for (char& byte : noise) byte = static_cast<char>(random() & 0xff);
    PdfWriter writer;
    const int catalog = writer.reserve();
    const int tree = writer.reserve();
    const int image = writer.add(PdfWriter::stream(
        "/Type /XObject /Subtype /Image /Width 600 /Height 600 /ColorSpace /DeviceRGB /BitsPerComponent 8", noise));
    const int content = writer.add(PdfWriter::stream("", "q 216 0 0 216 0 0 cm /Noise Do Q"));
    std::string kids;
    for (int page = 0; page < count; ++page)
        kids += std::to_string(writer.add("<< /Type /Page /Parent " + std::to_string(tree) +
                                          " 0 R /MediaBox [0 0 216 216] /Resources << /XObject << /Noise " +
                                          std::to_string(image) + " 0 R >> >> /Contents " + std::to_string(content) +
                                          " 0 R >>")) +
                " 0 R ";
    writer.set(catalog, "<< /Type /Catalog /Pages " + std::to_string(tree) + " 0 R >>");
    writer.set(tree, "<< /Type /Pages /Kids [" + kids + "] /Count " + std::to_string(count) + " >>");
    return writer.finish(catalog);
}

TEST(PdfPages, HoldsNoPageItWasNotAskedForWhateverThePageCount) {
    // Rendered all at once, these pages hold over 300 MB of PNG.
    const auto pdf = noisePages(kMaximumPdfPages);
    constexpr std::int64_t kFewPages = 32 << 20;

    const std::int64_t before = heapInUse();
    auto pages = opened(pdf);
    ASSERT_EQ(pages.count(), kMaximumPdfPages);
    EXPECT_LT(heapInUse() - before, kFewPages);

    for (int index : {0, kMaximumPdfPages / 2, kMaximumPdfPages - 1}) {
        const PngData png = pages.render(index);
        EXPECT_GT(png.size(), std::size_t{600 * 600});  // noise does not compress
        EXPECT_EQ(decoded(png).size(), QSize(600, 600));
        EXPECT_LT(heapInUse() - before, kFewPages) << "holding page " << index;
    }
}

}  // namespace
}  // namespace corvane::helpers
