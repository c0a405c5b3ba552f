/*
 * Draws text with FreeType into an 8-bit coverage image held by Leptonica, then colours it and
 * encodes it as PNG. renderScreenText decodes the lines, runs them through Pen once without
 * painting to learn the widest, creates an image of that size and runs them through again to
 * paint. Colour comes in only at the end, when each pixel's coverage mixes foreground and
 * background, so overlapping glyphs are merged before blending. The smart pointers release the
 * library, face and images also when a step throws.
 */
#include "tests/support/screentext/ScreenTextImage.h"

#include <ft2build.h>
#include FT_FREETYPE_H
#include <leptonica/allheaders.h>

#include <algorithm>
#include <memory>
#include <stdexcept>

namespace corvane::test {
namespace {

const std::filesystem::path kFonts = "/usr/share/fonts/truetype";

struct LibraryDeleter {
    void operator()(FT_Library library) const { FT_Done_FreeType(library); }
};
struct FaceDeleter {
    void operator()(FT_Face face) const { FT_Done_Face(face); }
};
struct PixDeleter {
    void operator()(PIX* pix) const { pixDestroy(&pix); }
};
using Library = std::unique_ptr<FT_LibraryRec_, LibraryDeleter>;
using Face = std::unique_ptr<FT_FaceRec_, FaceDeleter>;
using Pix = std::unique_ptr<PIX, PixDeleter>;

// The lead byte gives the sequence length and, masked, the top bits; each following byte adds six
// more. For C3 A9 the length is 2, C3 & 1F is 3, and (3 << 6) | 29 gives E9, "é". A sequence cut
// off by the end of the text yields a code from the bytes that are there; nothing is rejected as
// invalid.
std::u32string decodeUtf8(const std::string& text) {
    std::u32string out;
    for (std::size_t i = 0; i < text.size();) {
        const auto lead = static_cast<unsigned char>(text[i]);
        const int length = lead < 0x80 ? 1 : lead < 0xE0 ? 2 : lead < 0xF0 ? 3 : 4;
        char32_t code = length == 1 ? lead : lead & (0x7FU >> length);
        for (int k = 1; k < length && i + static_cast<std::size_t>(k) < text.size(); ++k) {
            code = (code << 6) | (static_cast<unsigned char>(text[i + static_cast<std::size_t>(k)]) & 0x3FU);
        }
        out.push_back(code);
        i += static_cast<std::size_t>(length);
    }
    return out;
}

// FreeType measures in 64ths of a pixel; adding 32 rounds to the nearest whole one, so 100 (about
// 1.56 pixels) becomes 132 >> 6 = 2.
int toPixels(FT_Pos value) { return static_cast<int>((value + 32) >> 6); }

std::uint32_t channel(Rgb colour, int shift) { return (colour >> shift) & 0xFFU; }

// Mixes each channel by itself, with 127 added to round the division. Coverage 0 gives exactly the
// background and 255 exactly the foreground; 0x20 over 0xFF at coverage 128 gives (4096 + 32385 +
// 127) / 255 = 143.
std::uint32_t blend(Rgb foreground, Rgb background, unsigned coverage) {
    std::uint32_t result = 0;
    for (int shift : {16, 8, 0}) {
        const auto fg = channel(foreground, shift);
        const auto bg = channel(background, shift);
        const auto mixed = (fg * coverage + bg * (255U - coverage) + 127U) / 255U;
        result |= mixed << shift;
    }
    return result;
}

// Measuring and painting share drawLine, so both passes advance alike and the measured width fits
// what is painted. The image may be null as long as nothing is drawn.
class Pen {
public:
    Pen(FT_Face face, const ScreenTextStyle& style, PIX* pix) : face_(face), style_(style), pix_(pix) {}

    // Draws one line with its baseline at `baseline`; returns the x after the last glyph.
    int drawLine(const std::u32string& line, int baseline, bool draw) {
        int x = style_.margin;
        FT_UInt previous = 0;
        for (char32_t code : line) {
            const FT_UInt glyph = FT_Get_Char_Index(face_, code);
            // Glyph 0 means the font lacks the character; it is not kerned, and neither is the
            // first glyph of a line.
            if (previous != 0 && glyph != 0 && FT_HAS_KERNING(face_)) {
                FT_Vector kerning{};
                FT_Get_Kerning(face_, previous, glyph, FT_KERNING_DEFAULT, &kerning);
                x += toPixels(kerning.x);
            }
            // A glyph that fails to load takes no room, and the next one is kerned against the
            // last that did load.
            if (FT_Load_Glyph(face_, glyph, FT_LOAD_RENDER | FT_LOAD_TARGET_LIGHT) != 0) continue;
            if (draw) paintGlyph(x, baseline);
            x += toPixels(face_->glyph->advance.x);
            previous = glyph;
        }
        return x;
    }

private:
    // Coverage adds up where glyph edges overlap, as it does on screen.
    void paintGlyph(int x, int baseline) {
        const FT_GlyphSlot slot = face_->glyph;
        const FT_Bitmap& bitmap = slot->bitmap;
        const auto width = static_cast<int>(pixGetWidth(pix_));
        const auto height = static_cast<int>(pixGetHeight(pix_));
        for (unsigned row = 0; row < bitmap.rows; ++row) {
            for (unsigned column = 0; column < bitmap.width; ++column) {
                // Rows are stepped by the pitch, since a bitmap row may be padded beyond its
                // width.
                const unsigned coverage = bitmap.buffer[row * static_cast<unsigned>(bitmap.pitch) + column];
                const int px = x + slot->bitmap_left + static_cast<int>(column);
                const int py = baseline - slot->bitmap_top + static_cast<int>(row);
                // Glyphs can reach left of the pen or past the measured extent, so pixels outside
                // the image are dropped.
                if (coverage == 0 || px < 0 || py < 0 || px >= width || py >= height) continue;
                l_uint32 existing = 0;
                pixGetPixel(pix_, px, py, &existing);
                // The sum is capped to stay within 8 bits: 200 over 100 gives 255.
                pixSetPixel(pix_, px, py, std::min(255U, coverage + existing));
            }
        }
    }

    FT_Face face_;
    const ScreenTextStyle& style_;
    PIX* pix_;  // 8-bit coverage
};

}  // namespace

std::vector<std::uint8_t> encodePix(PIX* pix, int format) {
    l_uint8* bytes = nullptr;
    size_t size = 0;
    if (pixWriteMem(&bytes, &size, pix, format) != 0 || bytes == nullptr) {
        throw std::runtime_error("cannot encode an image");
    }
    std::vector<std::uint8_t> data(bytes, bytes + size);
    // Leptonica allocated the buffer, so its own lept_free must release it, after the copy.
    lept_free(bytes);
    return data;
}

// These paths are not checked here; a font that is not installed shows up when renderScreenText
// fails to open it.
std::filesystem::path dejaVuSans() { return kFonts / "dejavu/DejaVuSans.ttf"; }
std::filesystem::path dejaVuSansMono() { return kFonts / "dejavu/DejaVuSansMono.ttf"; }
std::filesystem::path liberationSans() { return kFonts / "liberation2/LiberationSans-Regular.ttf"; }
std::filesystem::path liberationSerif() { return kFonts / "liberation2/LiberationSerif-Regular.ttf"; }
std::filesystem::path wenQuanYiMicroHei() { return kFonts / "wqy/wqy-microhei.ttc"; }
std::filesystem::path notoSans() { return kFonts / "noto/NotoSans-Regular.ttf"; }
std::filesystem::path nanumGothic() { return kFonts / "nanum/NanumGothic.ttf"; }
std::filesystem::path notoSansCjk() { return "/usr/share/fonts/opentype/noto/NotoSansCJK-Regular.ttc"; }
std::filesystem::path roboto() { return kFonts / "roboto/unhinted/RobotoTTF/Roboto-Regular.ttf"; }

ScreenTextImage renderScreenText(const std::vector<std::string>& lines, const ScreenTextStyle& style) {
    FT_Library rawLibrary = nullptr;
    if (FT_Init_FreeType(&rawLibrary) != 0) throw std::runtime_error("FreeType did not start");
    // Declared before the face so that it is destroyed after it: FT_Done_FreeType frees the
    // library's faces too, and FT_Done_Face must not follow it.
    Library library(rawLibrary);
    FT_Face rawFace = nullptr;
    if (FT_New_Face(library.get(), style.font.c_str(), 0, &rawFace) != 0) {
        throw std::runtime_error("cannot open font " + style.font.string());
    }
    Face face(rawFace);
    FT_Set_Pixel_Sizes(face.get(), 0, static_cast<FT_UInt>(style.pixelSize));

    const int ascender = toPixels(face->size->metrics.ascender);
    // FreeType gives the descender as negative below the baseline; here it becomes a positive
    // distance.
    const int descender = -toPixels(face->size->metrics.descender);
    const int lineHeight = static_cast<int>(toPixels(face->size->metrics.height) * style.lineSpacing);

    std::vector<std::u32string> decoded;
    for (const auto& line : lines) decoded.push_back(decodeUtf8(line));

    ScreenTextImage image;
    int widest = 0;
    {
        Pen measure(face.get(), style, nullptr);
        for (const auto& line : decoded) widest = std::max(widest, measure.drawLine(line, 0, false));
    }
    const int count = static_cast<int>(decoded.size());
    // drawLine starts at the left margin, so the widest end already contains it and only the right
    // margin is added.
    image.width = widest + style.margin;
    // The last line counts by its own extent, not by the line height. Two lines with margin 6,
    // line height 15, ascender 12 and descender 3 give 12 + 15 + 15 = 42.
    image.height = 2 * style.margin + (count > 0 ? (count - 1) * lineHeight + ascender + descender : 0);

    // pixCreate refuses a side of 0, which no lines with a margin of 0 would ask for.
    const int width = std::max(image.width, 1);
    const int height = std::max(image.height, 1);
    Pix coverage(pixCreate(width, height, 8));
    if (!coverage) throw std::runtime_error("cannot create image");
    Pen pen(face.get(), style, coverage.get());
    for (int index = 0; index < count; ++index) {
        const int baseline = style.margin + ascender + index * lineHeight;
        const int end = pen.drawLine(decoded[static_cast<std::size_t>(index)], baseline, true);
        image.lineBoxes.push_back({style.margin, baseline - ascender, end, baseline + descender});
    }
    Pix pix(pixCreate(width, height, 32));
    if (!pix) throw std::runtime_error("cannot create image");
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            l_uint32 value = 0;
            pixGetPixel(coverage.get(), x, y, &value);
            // Leptonica keeps red in the top byte of a 32-bit pixel, so 0xRRGGBB moves up by 8
            // bits.
            pixSetPixel(pix.get(), x, y, blend(style.foreground, style.background, value) << 8);
        }
    }
    image.png = encodePix(pix.get());
    return image;
}

std::vector<std::uint8_t> plainImage(int width, int height, Rgb colour) {
    Pix pix(pixCreate(width, height, 32));
    if (!pix) throw std::runtime_error("cannot create image");
    pixSetAllArbitrary(pix.get(), colour << 8);
    return encodePix(pix.get());
}

}  // namespace corvane::test
