/*
 * Captures the same five code labels once for each entry of a table of fonts, sizes and themes, so
 * the screens differ in looks but not in text.
 */
#include "CodeLabelScreens.h"

#include "ScreenPalettes.h"
#include "WidgetCapture.h"

#include <QtWidgets/QApplication>

namespace corvane::bench {
namespace {

const std::vector<std::string> kCodes{
    "Confirmation code: CV-7781-QX",
    "Order number: ORD-2024-88315",
    "Serial: SN 4XK9-PQ2M-77RT",
    "Licence key: XQ7R-2M8K-9WPL-4TDH-6YNC",
    "Ref. QX-0042-KV / BZ9-31W",
};

struct CodeScreen {
    // The name Qt looks the font up by; `word` is the short form that goes into the screen's name.
    const char* family;
    const char* word;
    ScreenTheme theme;
    int pixelSize;
};

}  // namespace

std::vector<CapturedScreen> capturedCodeLabelScreens() {
    const std::vector<CodeScreen> codeScreens{
        {"DejaVu Sans", "dejavu", ScreenTheme::light, 15}, {"DejaVu Sans", "dejavu", ScreenTheme::dark, 13},
        {"Liberation Sans", "liberation", ScreenTheme::light, 14}, {"Roboto", "roboto", ScreenTheme::light, 16},
        {"Noto Sans", "noto", ScreenTheme::dark, 15},     {"Hack", "hack", ScreenTheme::light, 14},
    };
    std::vector<CapturedScreen> screens;
    for (const auto& [family, word, theme, pixelSize] : codeScreens) {
        // The palette belongs to the whole application, so it is set before the labels are made;
        // the last entry's stays in force after the return.
        QApplication::setPalette(fusionPalette(theme));
        QFont font(QString::fromUtf8(family));
        font.setPixelSize(pixelSize);
        // The Roboto entry becomes ids-roboto-light-16px.
        screens.push_back(capturedLabels(
            "ids-" + std::string(word) + "-" + themeName(theme) + "-" + std::to_string(pixelSize) + "px", font,
            kCodes));
    }
    return screens;
}

}  // namespace corvane::bench
