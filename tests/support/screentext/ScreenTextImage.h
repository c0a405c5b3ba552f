#pragma once

#include <leptonica/allheaders.h>

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

namespace corvane::test {

// A colour as 0xRRGGBB.
using Rgb = std::uint32_t;

// How a block of screen text is drawn: a font file at a pixel size (the em size, as a
// desktop's "13 px" means it), grey-scale anti-aliased with light hinting the way Linux
// desktops draw interface text, in a colour on a plain background.
struct ScreenTextStyle {
    std::filesystem::path font;
    int pixelSize = 13;
    Rgb foreground = 0x202020;
    Rgb background = 0xffffff;
    int margin = 6;            // pixels of background around the text block
    double lineSpacing = 1.0;  // times the font's own line height
};

struct PixelBox {
    int left = 0;
    int top = 0;
    int right = 0;   // exclusive
    int bottom = 0;  // exclusive
};

struct ScreenTextImage {
    std::vector<std::uint8_t> png;
    int width = 0;
    int height = 0;
    std::vector<PixelBox> lineBoxes;  // one per line: pen extent, ascender to descender
};

// The fonts the recognition tests and the benchmark draw with (Debian's fonts-dejavu-core,
// fonts-liberation2, fonts-wqy-microhei, the desktop fonts of fonts-noto-core and
// fonts-roboto, and the CJK ones of fonts-noto-cjk, its Japanese face first, and
// fonts-nanum).
std::filesystem::path dejaVuSans();
std::filesystem::path dejaVuSansMono();
std::filesystem::path liberationSans();
std::filesystem::path liberationSerif();
std::filesystem::path wenQuanYiMicroHei();
std::filesystem::path notoSans();
std::filesystem::path roboto();
std::filesystem::path notoSansCjk();
std::filesystem::path nanumGothic();

// Draws `lines` (UTF-8) one under the other and encodes the picture as PNG. Throws
// std::runtime_error when the font cannot be used.
ScreenTextImage renderScreenText(const std::vector<std::string>& lines, const ScreenTextStyle& style);

// A PNG of `width` x `height` pixels of one colour.
std::vector<std::uint8_t> plainImage(int width, int height, Rgb colour);

// Encodes a Leptonica image in one of its file formats (PNG unless told otherwise).
std::vector<std::uint8_t> encodePix(PIX* pix, int format = IFF_PNG);

}  // namespace corvane::test
