/*
 * Feeds PDFs assembled in memory to pngPagesFromPDF and decodes the PNGs it returns, checking page
 * sizes, a few pixels and the result for pages or data that cannot be rendered. The parameterised
 * suite tests the size calculation by itself, without a document. The rendering tests build their
 * input with makePdf and mostly read the output through decoded. The results tell two failures
 * apart: a page that cannot be rendered is a present but empty entry, while data without pages
 * gives a single absent entry.
 */
#include "Corvane/helpers/PngPagesFromPDF.h"

#include <QImage>

#include <gtest/gtest.h>

#include <ostream>

#include <cmath>
#include <limits>
#include <string>
#include <vector>

namespace corvane {
namespace {

struct PdfPage {
    double width = 612;
    double height = 792;
    std::string content;  // page description operators
    int rotate = 0;
};

// A small, valid PDF written by hand: catalog, page tree, one page object and one content
// stream per page, and a cross-reference table with the real offsets.
std::vector<std::uint8_t> makePdf(const std::vector<PdfPage>& pages) {
    std::vector<std::string> objects;
    std::string kids;
    // Objects 1 and 2 are the catalog and the page tree, so page i is object 3 + 2i and its
    // content is object 4 + 2i. Two pages give "3 0 R 5 0 R ". The loop below must push page and
    // content in that same order.
    for (std::size_t index = 0; index < pages.size(); ++index) kids += std::to_string(3 + 2 * index) + " 0 R ";
    objects.push_back("<< /Type /Catalog /Pages 2 0 R >>");
    objects.push_back("<< /Type /Pages /Kids [" + kids + "] /Count " + std::to_string(pages.size()) + " >>");
    for (std::size_t index = 0; index < pages.size(); ++index) {
        const auto& page = pages[index];
        objects.push_back("<< /Type /Page /Parent 2 0 R /MediaBox [0 0 " + std::to_string(page.width) + " " +
                          std::to_string(page.height) + "] /Rotate " + std::to_string(page.rotate) + " /Contents " +
                          std::to_string(4 + 2 * index) + " 0 R >>");
        objects.push_back("<< /Length " + std::to_string(page.content.size()) + " >>\nstream\n" + page.content +
                          "\nendstream");
    }
    std::string pdf = "%PDF-1.4\n";
    std::vector<std::size_t> offsets;
    for (std::size_t index = 0; index < objects.size(); ++index) {
        // The offset is taken before the object is appended, so it points at the object's number,
        // as the cross-reference table requires.
        offsets.push_back(pdf.size());
        pdf += std::to_string(index + 1) + " 0 obj\n" + objects[index] + "\nendobj\n";
    }
    const std::size_t xref = pdf.size();
    // The count is one more than the objects because entry 0, the head of the free list, is listed
    // too.
    pdf += "xref\n0 " + std::to_string(objects.size() + 1) + "\n0000000000 65535 f \n";
    for (auto offset : offsets) {
        std::string number = std::to_string(offset);
        // Each entry must be exactly 20 bytes: ten digits padded with zeros, then the ten
        // characters of " 00000 n \n". Readers find entries by multiplying, so the space before
        // the newline matters.
        pdf += std::string(10 - number.size(), '0') + number + " 00000 n \n";
    }
    pdf += "trailer\n<< /Size " + std::to_string(objects.size() + 1) + " /Root 1 0 R >>\nstartxref\n" +
           std::to_string(xref) + "\n%%EOF\n";
    return {pdf.begin(), pdf.end()};
}

QImage decoded(const std::optional<PngData>& png) {
    // An absent or empty result becomes a null image, whose size matches no expected page size, so
    // the comparison fails instead of dereferencing nothing.
    if (!png || png->empty()) return {};
    return QImage::fromData(png->data(), static_cast<int>(png->size()), "PNG");
}

struct SizeCase {
    double width;
    double height;
    std::optional<QSize> expected;
};

// GoogleTest finds this by argument lookup and uses it to name the parameter in its output, in
// place of a dump of the struct's bytes.
void PrintTo(const SizeCase& size, std::ostream* out) { *out << size.width << " x " << size.height << " pt"; }

class PdfPageSize : public ::testing::TestWithParam<SizeCase> {};

TEST_P(PdfPageSize, IsTwoHundredDotsPerInchTruncatedAndBounded) {
    EXPECT_EQ(pdfPagePixelSize(GetParam().width, GetParam().height), GetParam().expected)
        << GetParam().width << " x " << GetParam().height;
}

constexpr double kInfinity = std::numeric_limits<double>::infinity();
constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();

INSTANTIATE_TEST_SUITE_P(
    Sizes, PdfPageSize,
    ::testing::Values(SizeCase{612, 792, QSize(1700, 2200)},        // US Letter
                      SizeCase{595.276, 841.89, QSize(1653, 2338)},  // A4
                      SizeCase{0.36, 0.36, QSize(1, 1)}, SizeCase{0.3, 612, std::nullopt},
                      SizeCase{0, 792, std::nullopt}, SizeCase{-612, 792, std::nullopt},
                      SizeCase{kNaN, 792, std::nullopt}, SizeCase{612, kInfinity, std::nullopt},
                      SizeCase{1684, 2384, QSize(4677, 6622)},  // A1 fits
                      SizeCase{2384, 3370, std::nullopt},       // A0 does not
                      SizeCase{14400, 14400, std::nullopt}, SizeCase{1e12, 1, std::nullopt}));

TEST(PngPagesFromPDF, RendersEachPageOnWhiteAtTwoHundredDpi) {
    // A black square 72 points (one inch) wide, one inch from the left and the bottom.
    auto pages = pngPagesFromPDF(makePdf({{612, 792, "0 0 0 rg 72 72 72 72 re f"}, {300, 200, ""}}));
    ASSERT_EQ(pages.size(), 2U);

    QImage first = decoded(pages[0]);
    ASSERT_EQ(first.size(), QSize(1700, 2200));
    EXPECT_FALSE(first.hasAlphaChannel());
    EXPECT_EQ(first.pixelColor(10, 10), QColor(Qt::white));
    // The square covers pixels 200 to 400 across and, counted from the top, 1800 to 2000.
    EXPECT_EQ(first.pixelColor(300, 1900), QColor(Qt::black));
    // This row lies above the square and the next check lies to its right. A page drawn upside
    // down would have the square in rows 200 to 400 instead.
    EXPECT_EQ(first.pixelColor(300, 1750), QColor(Qt::white));
    EXPECT_EQ(first.pixelColor(450, 1900), QColor(Qt::white));

    // 300 x 200 points come to 833.3 x 555.6 pixels; the second side shows truncation, since
    // rounding would give 556.
    EXPECT_EQ(decoded(pages[1]).size(), QSize(833, 555));
}

TEST(PngPagesFromPDF, APageThatCannotBeRenderedIsEmptyDataInItsPlace) {
    // The middle page would be 40000 pixels a side. It sits between two ordinary pages to show
    // that its failure neither shifts nor stops the others.
    auto pages = pngPagesFromPDF(makePdf({{612, 792, ""}, {14400, 14400, "0 0 0 rg 0 0 14400 14400 re f"}, {612, 792, ""}}));
    ASSERT_EQ(pages.size(), 3U);
    // All three entries must be present before they are dereferenced; the refused page differs
    // only in holding no bytes.
    ASSERT_TRUE(pages[0] && pages[1] && pages[2]);
    EXPECT_FALSE(pages[0]->empty());
    EXPECT_TRUE(pages[1]->empty());
    EXPECT_EQ(decoded(pages[2]).size(), QSize(1700, 2200));
}

TEST(PngPagesFromPDF, ARotatedPageIsRenderedTurned) {
    auto pages = pngPagesFromPDF(makePdf({{612, 792, "", 90}}));
    ASSERT_EQ(pages.size(), 1U);
    EXPECT_EQ(decoded(pages[0]).size(), QSize(2200, 1700));
}

TEST(PngPagesFromPDF, DataThatIsNotAPdfWithPagesGivesOneAbsentEntry) {
    const std::string text = "This is plain text, not a PDF.";
    for (const auto& data : {std::vector<std::uint8_t>{}, std::vector<std::uint8_t>(text.begin(), text.end()),
                             makePdf({})}) {
        auto pages = pngPagesFromPDF(data);
        ASSERT_EQ(pages.size(), 1U);
        EXPECT_FALSE(pages[0]);
    }
}

TEST(PngPagesFromPDF, ATruncatedPdfDoesNotCrash) {
    auto pdf = makePdf({{612, 792, "0 0 0 rg 72 72 72 72 re f"}});
    for (std::size_t keep : {pdf.size() / 4, pdf.size() / 2, pdf.size() - 30}) {
        // The last length cuts off startxref and the end of the trailer, the others far more. How
        // much can be recovered is left open, so only the presence of an entry is checked.
        auto pages = pngPagesFromPDF(std::span(pdf.data(), keep));
        EXPECT_GE(pages.size(), 1U);
    }
}

TEST(PngDataFromCGImage, EncodesAnImageThatDecodesToTheSamePixelsAndRefusesANullOne) {
    EXPECT_FALSE(pngDataFromCGImage(QImage()));
    QImage image(3, 2, QImage::Format_RGB32);
    image.fill(Qt::white);
    image.setPixelColor(2, 1, QColor(10, 200, 30));
    auto png = pngDataFromCGImage(image);
    ASSERT_TRUE(png);
    EXPECT_EQ(std::string(png->begin(), png->begin() + 4), "\x89PNG");
    // The decoder may choose another pixel format, and QImage equality also compares formats,
    // hence the conversion.
    EXPECT_EQ(decoded(png).convertToFormat(QImage::Format_RGB32), image);
}

}  // namespace
}  // namespace corvane
