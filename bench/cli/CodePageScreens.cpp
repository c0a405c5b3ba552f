/*
 * Renders a page of code in two monospace fonts under each theme, then the default web page in two
 * dark variants, six screens in all. The theme reaches a page through the application's palette,
 * so each palette is set before the pages that need it, and the dark one remains set at the end.
 */
#include "CodePageScreens.h"

#include "ScreenPalettes.h"
#include "WebPageScreens.h"

#include <QtWidgets/QApplication>

#include <string>

namespace corvane::bench {
namespace {

// This is HTML: the line breaks inside <pre> show as lines, and &gt; shows as a plain > in the
// captured page.
const char* const kCodePage =
    "<p>Use \"sans-serif\" or see https://example.org/api:</p>"
    "<pre>function greet(name) {\n"
    "    const url = 'https://example.org/api';\n"
    "    return \"Hello, \" + name;\n"
    "}\n"
    "\n"
    "const fonts = ['sans-serif', \"monospace\"];\n"
    "if (fonts.length &gt; 1) {\n"
    "    print(fonts[0]);\n"
    "}</pre>"
    "<p>- Install the \"tools\" package<br>- Run it with 'go' and wait</p>";

struct Page {
    const char* family;
    const char* word;
    int pixelSize;
};

}  // namespace

std::vector<CapturedScreen> capturedCodePageScreens() {
    std::vector<CapturedScreen> screens;
    for (const auto theme : {ScreenTheme::light, ScreenTheme::dark}) {
        QApplication::setPalette(fusionPalette(theme));
        for (const auto& [family, word, pixelSize] :
             {Page{"DejaVu Sans Mono", "dejavu", 15}, Page{"Liberation Mono", "liberation", 14}}) {
            // Liberation Mono in the light theme gives code-liberation-light-14px.
            screens.push_back(webPageScreen("code-" + std::string(word) + "-" + themeName(theme) + "-" +
                                                std::to_string(pixelSize) + "px",
                                            family, pixelSize, kCodePage));
        }
    }
    // The light ones are among the web pages already.
    QApplication::setPalette(fusionPalette(ScreenTheme::dark));
    // With no page passed, webPageScreen falls back to its default one.
    screens.push_back(webPageScreen("web-dejavu-dark-15px", "DejaVu Sans", 15));
    screens.push_back(webPageScreen("web-liberation-dark-16px", "Liberation Sans", 16));
    return screens;
}

}  // namespace corvane::bench
