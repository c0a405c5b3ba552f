#pragma once

#include "bench/BenchmarkCase.h"
#include "platform/vision/images/PixPtr.h"

#include <cstdint>
#include <string>

namespace corvane::bench {

enum class Symbology { qrCode, dataMatrix, code128, ean13 };

// QR error-correction levels as ZXing's writer numbers them (0 to 8, two numbers a level).
enum class QrLevel { none = -1, low = 0, medium = 4, quartile = 6, high = 8 };

// One code of a fixture: what it carries and how large its modules are drawn.
struct CodeSymbol {
    Symbology symbology = Symbology::qrCode;
    std::string payload;
    int moduleSize = 3;              // pixels a module (a narrowest bar of a linear code)
    QrLevel level = QrLevel::none;   // QR codes only; none leaves the writer's default
};

// The code with its quiet zone, drawn the way a page shows it in a theme: dark modules on
// the light background, and light modules on the dark background (an inverted code) in
// the dark theme. 32 bits a pixel; EAN-13 bars are sixty modules tall, Code 128 bars
// twenty-five. Throws std::runtime_error when the writer refuses the payload.
platform::vision::PixPtr drawnSymbol(const CodeSymbol& symbol, Theme theme);

// The theme's background and foreground as 0xRRGGBB, shared by the codes and the text.
std::uint32_t backgroundColour(Theme theme);
std::uint32_t foregroundColour(Theme theme);

}  // namespace corvane::bench
