/*
 * Draws barcodes, and optionally lines of text below them, into one 8-bit grey picture and returns
 * it as encoded image bytes. Each code first becomes a bit matrix and the text a greyscale
 * picture; their real sizes then fix the canvas, onto which both are copied before encoding. The
 * Leptonica pictures are held in PixPtr throughout.
 */
#pragma once

#include "platform/vision/images/PixPtr.h"
#include "tests/support/screentext/ScreenTextImage.h"

// Must stay above the ZXing includes, since a macro affects only the headers read after it.
#define ZX_USE_UTF8 1
#include <ZXing/BitMatrix.h>
#include <ZXing/CharacterSet.h>
#include <ZXing/MultiFormatWriter.h>

#include <algorithm>
#include <cstdint>
#include <stdexcept>
#include <string>
#include <vector>

namespace corvane::test {

using platform::vision::PixPtr;

// One code to draw: its kind and content; `binary` encodes the content as raw bytes, a
// code with no text in it.
struct CodeSpec {
    ZXing::BarcodeFormat format = ZXing::BarcodeFormat::QRCode;
    std::string contents;
    bool binary = false;
};

inline ZXing::BitMatrix writtenCode(const CodeSpec& code) {
    const bool square = code.format == ZXing::BarcodeFormat::QRCode || code.format == ZXing::BarcodeFormat::DataMatrix;
    ZXing::MultiFormatWriter writer(code.format);
    writer.setMargin(0);
    if (code.binary) writer.setEncoding(ZXing::CharacterSet::BINARY);
    // The size is a request to the writer; codePicture() therefore lays out by the matrix's own
    // width and height.
    return writer.encode(code.contents, square ? 160 : 320, square ? 160 : 80);
}

inline PixPtr textPix(const std::vector<std::string>& lines) {
    const auto png = renderScreenText(lines, {.font = dejaVuSans(), .pixelSize = 15}).png;
    PixPtr colour(pixReadMem(png.data(), png.size()));
    if (!colour) throw std::runtime_error("cannot read the text picture");
    // Brings the text to the 8-bit depth of the canvas, because pixRasterop() needs source and
    // destination of equal depth.
    return PixPtr(pixConvertTo8(colour.get(), 0));
}

// The codes side by side, black on white as a screen shows them, each in a quiet zone, with
// the lines of text (if any) drawn under them; encoded as PNG or, with IFF_JFIF_JPEG, JPEG.
inline std::vector<std::uint8_t> codePicture(const std::vector<CodeSpec>& codes,
                                             const std::vector<std::string>& textLines = {}, int format = IFF_PNG) {
    constexpr int kQuietZone = 40;
    std::vector<ZXing::BitMatrix> matrices;
    int width = kQuietZone;
    int codesHeight = 0;
    for (const auto& code : codes) {
        matrices.push_back(writtenCode(code));
        width += matrices.back().width() + kQuietZone;
        codesHeight = std::max(codesHeight, matrices.back().height());
    }
    const PixPtr text = textLines.empty() ? nullptr : textPix(textLines);
    const int textWidth = text ? static_cast<int>(pixGetWidth(text.get())) : 0;
    const int textHeight = text ? static_cast<int>(pixGetHeight(text.get())) : 0;
    width = std::max(width, textWidth + 2 * kQuietZone);
    // One 160x160 code gives 240x240. Text 300 wide and 20 high widens that to 300 + 2 * 40 = 380
    // and raises it to 240 + 20 + 40 = 300.
    const int height = kQuietZone + codesHeight + kQuietZone + textHeight + (text ? kQuietZone : 0);

    PixPtr picture(pixCreate(width, height, 8));
    if (!picture) throw std::runtime_error("cannot create the picture");
    // pixCreate() clears to 0, which is black at this depth, so the background has to be painted
    // white before the codes.
    pixSetAllArbitrary(picture.get(), 255);
    int left = kQuietZone;
    for (const auto& matrix : matrices) {
        for (int y = 0; y < matrix.height(); ++y) {
            for (int x = 0; x < matrix.width(); ++x) {
                if (matrix.get(x, y)) pixSetPixel(picture.get(), left + x, kQuietZone + y, 0);
            }
        }
        // Takes the same step as the width sum above, so neighbouring codes share one quiet zone
        // and the last keeps its own on the right.
        left += matrix.width() + kQuietZone;
    }
    if (text) {
        // The text starts one quiet zone below the tallest code, at y = 240 when that code is 160
        // high.
        pixRasterop(picture.get(), kQuietZone, 2 * kQuietZone + codesHeight, textWidth, textHeight, PIX_SRC, text.get(),
                    0, 0);
    }
    return encodePix(picture.get(), format);
}

inline std::string asString(const std::vector<std::uint8_t>& bytes) { return {bytes.begin(), bytes.end()}; }

}  // namespace corvane::test
