#include "bench/CodeFixture.h"

#include "tests/support/screentext/ScreenTextImage.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <stdexcept>

namespace corvane::bench {
namespace {

using platform::vision::PixPtr;

constexpr int kMargin = 16;  // pixels of page around the row
constexpr int kGap = 24;     // pixels between the pieces of the row

PixPtr checked(PIX* pix, const char* what) {
    if (!pix) throw std::runtime_error(std::string("cannot ") + what);
    return PixPtr(pix);
}

PixPtr textBlock(const std::vector<std::string>& lines, Theme theme) {
    corvane::test::ScreenTextStyle style;
    style.font = corvane::test::dejaVuSans();
    style.pixelSize = 13;
    style.foreground = foregroundColour(theme);
    style.background = backgroundColour(theme);
    const auto png = corvane::test::renderScreenText(lines, style).png;
    PixPtr decoded = checked(pixReadMem(png.data(), png.size()), "decode the screen text");
    return checked(pixConvertTo32(decoded.get()), "convert the screen text");
}

// The pieces side by side, centred on one line, on the theme's page.
PixPtr laidOut(const std::vector<PixPtr>& pieces, const CodeFixture& fixture) {
    int width = 2 * kMargin - kGap;
    int height = 0;
    for (const auto& piece : pieces) {
        width += static_cast<int>(pixGetWidth(piece.get())) + kGap;
        height = std::max(height, static_cast<int>(pixGetHeight(piece.get())));
    }
    width = std::max(width, fixture.pageWidth);
    PixPtr page = checked(pixCreate(width, std::max(height + 2 * kMargin, fixture.pageHeight), 32), "create the page");
    pixSetAllArbitrary(page.get(), backgroundColour(fixture.theme) << 8);
    int left = kMargin;
    for (const auto& piece : pieces) {
        const int pieceWidth = static_cast<int>(pixGetWidth(piece.get()));
        const int pieceHeight = static_cast<int>(pixGetHeight(piece.get()));
        pixRasterop(page.get(), left, kMargin + (height - pieceHeight) / 2, pieceWidth, pieceHeight, PIX_SRC,
                    piece.get(), 0, 0);
        left += pieceWidth + kGap;
    }
    return page;
}

// Turned about its centre on a page grown to hold every corner; the corners that come in
// from outside are white or black, whichever is nearer the theme's page.
PixPtr turned(PixPtr page, double degrees, Theme theme) {
    const auto radians = static_cast<l_float32>(degrees * std::numbers::pi / 180.0);
    return checked(pixRotate(page.get(), radians, L_ROTATE_AREA_MAP,
                             theme == Theme::dark ? L_BRING_IN_BLACK : L_BRING_IN_WHITE,
                             static_cast<l_int32>(pixGetWidth(page.get())),
                             static_cast<l_int32>(pixGetHeight(page.get()))),
                   "rotate the page");
}

// What a compositor does under fractional scaling: the whole screen resampled with linear
// interpolation, so module edges blur across pixels.
PixPtr scaled(PixPtr page, double factor) {
    const auto f = static_cast<l_float32>(factor);
    return checked(pixScaleLI(page.get(), f, f), "scale the page");
}

}  // namespace

CodeImage drawCodeFixture(const CodeFixture& fixture) {
    std::vector<PixPtr> pieces;
    if (!fixture.text.empty()) pieces.push_back(textBlock(fixture.text, fixture.theme));
    std::vector<std::string> payloads;
    for (const auto& code : fixture.codes) {
        pieces.push_back(drawnSymbol(code, fixture.theme));
        payloads.push_back(code.payload);
    }
    PixPtr page = laidOut(pieces, fixture);
    if (fixture.angle != 0) page = turned(std::move(page), fixture.angle, fixture.theme);
    if (fixture.scale != 1) page = scaled(std::move(page), fixture.scale);
    return {fixture.name, corvane::test::encodePix(page.get()), {}, std::move(payloads)};
}

}  // namespace corvane::bench
