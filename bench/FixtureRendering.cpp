/*
 * Renders a benchmark case to a PNG and pairs it with the text a reader should return. Plain cases
 * go straight to the screen text renderer. If a line holds a tab, the text is split into two
 * columns that are rendered separately and pasted side by side, and the expected text is
 * rearranged to match. Colours, font and size come from the case through styleOf in both paths.
 */
#include "bench/FixtureRendering.h"

#include "bench/SplitText.h"
#include "tests/support/screentext/ScreenTextImage.h"

#include <leptonica/allheaders.h>

#include <algorithm>
#include <memory>
#include <stdexcept>

namespace corvane::bench {
namespace {

using corvane::test::ScreenTextStyle;

struct PixDeleter {
    // pixDestroy wants the address of a pointer, which it sets to null. Here that is the local
    // parameter, not the one inside the unique_ptr.
    void operator()(PIX* pix) const { pixDestroy(&pix); }
};
using Pix = std::unique_ptr<PIX, PixDeleter>;

// Near-black on white, and the light grey on charcoal of the common dark editor themes.
ScreenTextStyle styleOf(const BenchmarkCase& benchmarkCase) {
    ScreenTextStyle style;
    style.font = fontFile(benchmarkCase.font);
    style.pixelSize = benchmarkCase.pixelSize;
    // The same four colours stand in CodeSymbol.cpp; changing one place alone would make text and
    // codes differ in the same theme.
    style.foreground = benchmarkCase.theme == Theme::dark ? 0xd4d4d4 : 0x1f1f1f;
    style.background = benchmarkCase.theme == Theme::dark ? 0x1e1e1e : 0xfafafa;
    return style;
}

std::string joinedLines(const std::vector<std::string>& lines) {
    std::string text;
    for (const auto& line : lines) text += (text.empty() ? "" : "\n") + line;
    return text;
}

Pix decodedPng(const std::vector<std::uint8_t>& png) {
    Pix pix(pixReadMem(png.data(), png.size()));
    if (!pix) throw std::runtime_error("cannot decode a rendered column");
    return pix;
}

// The two columns side by side on the background, a gap of four ems between them (with
// the margins of both).
std::vector<std::uint8_t> columnsImage(const std::vector<std::string>& left, const std::vector<std::string>& right,
                                       const ScreenTextStyle& style) {
    const Pix leftPix = decodedPng(corvane::test::renderScreenText(left, style).png);
    const Pix rightPix = decodedPng(corvane::test::renderScreenText(right, style).png);
    const int leftWidth = pixGetWidth(leftPix.get());
    // The gap grows with the font: at 16 px it is 64 pixels, on top of the margins inside both
    // images.
    const int gap = 4 * style.pixelSize;
    const int width = leftWidth + gap + pixGetWidth(rightPix.get());
    const int height = std::max(pixGetHeight(leftPix.get()), pixGetHeight(rightPix.get()));
    Pix page(pixCreate(width, height, 32));
    if (!page) throw std::runtime_error("cannot create image");
    pixSetAllArbitrary(page.get(), style.background << 8);
    // The height is that of the taller column. Leptonica clips the copy to the source image, so
    // below a shorter column the background filled in above remains.
    pixRasterop(page.get(), 0, 0, leftWidth, height, PIX_SRC, leftPix.get(), 0, 0);
    pixRasterop(page.get(), leftWidth + gap, 0, pixGetWidth(rightPix.get()), height, PIX_SRC, rightPix.get(), 0, 0);
    return test::encodePix(page.get());
}

bool hasColumns(const std::vector<std::string>& lines) {
    // One tab anywhere puts the whole case in columns, including its lines without a tab.
    return std::any_of(lines.begin(), lines.end(), [](const auto& line) { return line.find('\t') != std::string::npos; });
}

BenchmarkImage columnsFixture(const BenchmarkCase& benchmarkCase, const std::vector<std::string>& lines) {
    std::vector<std::string> left;
    std::vector<std::string> right;
    for (const auto& line : lines) {
        const auto tab = line.find('\t');
        // Only the first tab splits a line; a later one stays in the right part. Without a tab the
        // whole line goes left and the right side gets an empty entry, which keeps later rows
        // level with each other. Empty entries at the end of the right column are then dropped, so
        // that the expected text does not end in blank lines.
        left.push_back(line.substr(0, tab));
        right.push_back(tab == std::string::npos ? std::string() : line.substr(tab + 1));
    }
    while (!right.empty() && right.back().empty()) right.pop_back();
    auto png = columnsImage(left, right, styleOf(benchmarkCase));
    // The expected text is the left column from top to bottom, then the right one: the lines
    // "A\t1" and "B\t2" give A, B, 1, 2.
    std::vector<std::string> reading = left;
    reading.insert(reading.end(), right.begin(), right.end());
    return {benchmarkCase.id, std::move(png), {}, joinedLines(reading), benchmarkCase.pixelSize};
}

}  // namespace

std::filesystem::path fontFile(const std::string& family) {
    if (family == "DejaVu Sans") return corvane::test::dejaVuSans();
    if (family == "DejaVu Sans Mono") return corvane::test::dejaVuSansMono();
    if (family == "Liberation Sans") return corvane::test::liberationSans();
    if (family == "Liberation Serif") return corvane::test::liberationSerif();
    // An unknown family stops the rendering; a substitute font would change the measured image
    // unnoticed.
    throw std::runtime_error("no font for the family " + family);
}

BenchmarkImage renderFixture(const BenchmarkCase& benchmarkCase) {
    const auto pieces = splitText(benchmarkCase.text, '\n');
    const std::vector<std::string> lines(pieces.begin(), pieces.end());
    if (hasColumns(lines)) return columnsFixture(benchmarkCase, lines);
    auto image = corvane::test::renderScreenText(lines, styleOf(benchmarkCase));
    // The case's text is itself the expected reading here, since no line was split or moved.
    return {benchmarkCase.id, std::move(image.png), {}, benchmarkCase.text, benchmarkCase.pixelSize};
}

}  // namespace corvane::bench
