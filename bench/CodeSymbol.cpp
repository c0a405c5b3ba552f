/*
 * Draws a CodeSymbol as a 32-bit image. ZXing encodes the payload into a matrix of one cell a
 * module, and drawnSymbol enlarges it by whole pixels, adds the quiet zone and applies the theme's
 * colours. Leaving size and margin to drawnSymbol keeps module edges on pixel borders.
 */
#include "bench/CodeSymbol.h"

// A macro reaches only the headers included after it, so this has to stay above the ZXing
// includes.
#define ZX_USE_UTF8 1
#include <ZXing/BitMatrix.h>
#include <ZXing/CharacterSet.h>
#include <ZXing/MultiFormatWriter.h>

#include <stdexcept>

namespace corvane::bench {
namespace {

using platform::vision::PixPtr;

ZXing::BarcodeFormat formatOf(Symbology symbology) {
    switch (symbology) {
        case Symbology::qrCode: return ZXing::BarcodeFormat::QRCode;
        case Symbology::dataMatrix: return ZXing::BarcodeFormat::DataMatrix;
        case Symbology::code128: return ZXing::BarcodeFormat::Code128;
        case Symbology::ean13: return ZXing::BarcodeFormat::EAN13;
    }
    // Reached only by a value outside the enumerators, such as a bad cast.
    throw std::invalid_argument("unknown symbology");
}

bool isLinear(Symbology symbology) { return symbology == Symbology::code128 || symbology == Symbology::ean13; }

// The quiet zone each standard asks for, in modules.
int quietModules(Symbology symbology) {
    switch (symbology) {
        case Symbology::qrCode: return 4;
        case Symbology::dataMatrix: return 2;
        case Symbology::code128:
        case Symbology::ean13: return 10;
    }
    return 4;
}

// A linear code's bar height in modules: EAN-13 at its standard proportions, Code 128 as
// the slim labels of a web page.
int barHeightModules(Symbology symbology) { return symbology == Symbology::ean13 ? 60 : 25; }

// One module a pixel, without quiet zone (a linear code is one row high).
ZXing::BitMatrix moduleMatrix(const CodeSymbol& symbol) {
    ZXing::MultiFormatWriter writer(formatOf(symbol.symbology));
    // drawnSymbol adds the quiet zone itself; a margin here would count twice.
    writer.setMargin(0);
    writer.setEncoding(ZXing::CharacterSet::UTF8);
    // The enumerator's number is passed on as it is, so QrLevel's values must stay on the writer's
    // scale. The -1 of none is held back.
    if (symbol.level != QrLevel::none) writer.setEccLevel(static_cast<int>(symbol.level));
    try {
        return writer.encode(symbol.payload, 0, 0);
    } catch (const std::exception& error) {
        // The payload is added to the message so that a failing fixture can be found in the
        // catalogue.
        throw std::runtime_error("cannot encode \"" + symbol.payload + "\": " + error.what());
    }
}

PixPtr filledImage(int width, int height, std::uint32_t colour) {
    PixPtr pix(pixCreate(width, height, 32));
    if (!pix) throw std::runtime_error("cannot create image");
    // Leptonica keeps red in the top byte of a 32-bit pixel, so 0xRRGGBB moves up by eight bits:
    // 0x1e1e1e becomes 0x1e1e1e00.
    pixSetAllArbitrary(pix.get(), colour << 8);
    return pix;
}

}  // namespace

std::uint32_t backgroundColour(Theme theme) { return theme == Theme::dark ? 0x1e1e1e : 0xfafafa; }
std::uint32_t foregroundColour(Theme theme) { return theme == Theme::dark ? 0xd4d4d4 : 0x1f1f1f; }

PixPtr drawnSymbol(const CodeSymbol& symbol, Theme theme) {
    const auto matrix = moduleMatrix(symbol);
    const int module = symbol.moduleSize;
    const int quiet = quietModules(symbol.symbology) * module;
    const int codeHeight =
        (isLinear(symbol.symbology) ? barHeightModules(symbol.symbology) : matrix.height()) * module;
    // An EAN-13 is 95 modules wide, so at 2 px it gives 190 + 2 * 20 = 230 pixels across and 120 +
    // 2 * 20 = 160 down.
    PixPtr pix = filledImage(matrix.width() * module + 2 * quiet, codeHeight + 2 * quiet, backgroundColour(theme));
    const l_uint32 ink = foregroundColour(theme) << 8;
    for (int y = 0; y < codeHeight; ++y) {
        // A linear code has one matrix row, repeated over the bar height. Otherwise integer
        // division maps pixels to modules: at 3 px, y = 0 to 2 is row 0 and y = 3 is row 1.
        const int row = isLinear(symbol.symbology) ? 0 : y / module;
        for (int x = 0; x < matrix.width() * module; ++x) {
            if (matrix.get(x / module, row)) pixSetPixel(pix.get(), quiet + x, quiet + y, ink);
        }
    }
    return pix;
}

}  // namespace corvane::bench
