/*
 * Captures one set of interface labels in seven desktop fonts, once light and once dark, giving
 * fourteen screens. The theme is set for the whole application before its screens are made, and
 * the pixel size moves on with every screen.
 */
#include "DesktopFontScreens.h"

#include "ScreenPalettes.h"
#include "WidgetCapture.h"

#include <QtWidgets/QApplication>

namespace corvane::bench {
namespace {

const std::vector<std::string> kLabels{
    "Saved \xE2\x80\x9CQuarterly report.pdf\xE2\x80\x9D \xE2\x80\x94 3 files, 1.2 MB",
    "Don't close this window: it's still syncing\xE2\x80\xA6",
    "\xE2\x80\xA2 Click \"Apply\" to keep 2 changes \xE2\x80\x93 or Cancel",
    "Build 4.13.0 (rc1) \xC2\xA9 2026 Corvane\xE2\x84\xA2",
};

}  // namespace

const std::vector<DesktopFont>& desktopFonts() {
    // Built on the first call and kept until the program ends, so the returned reference stays
    // valid.
    static const std::vector<DesktopFont> fonts{
        {"Cantarell", "cantarell"}, {"Noto Sans", "noto"}, {"Open Sans", "opensans"}, {"Roboto", "roboto"},
        {"Lato", "lato"},           {"Inter", "inter"},    {"Hack", "hack"},
    };
    return fonts;
}

// Sets no palette itself: the caller chooses the theme beforehand.
CapturedScreen desktopLabelsScreen(std::string name, const char* family, int pixelSize) {
    QFont font(QString::fromUtf8(family));
    font.setPixelSize(pixelSize);
    return capturedLabels(std::move(name), font, kLabels);
}

std::vector<CapturedScreen> capturedDesktopFontScreens() {
    std::vector<CapturedScreen> screens;
    // Not reset between themes: seven fonts over four sizes shift the sizes, so Cantarell is 13 px
    // in light and, at count 7, 16 px in dark.
    int size = 0;
    for (auto theme : {ScreenTheme::light, ScreenTheme::dark}) {
        QApplication::setPalette(fusionPalette(theme));
        for (const auto& font : desktopFonts()) {
            // Each font at a different size in each theme, so every size from 13 to 16 px shows.
            const int pixelSize = 13 + size++ % 4;
            screens.push_back(desktopLabelsScreen(
                "desktop-" + std::string(font.word) + "-" + themeName(theme) + "-" + std::to_string(pixelSize) + "px",
                font.family, pixelSize));
        }
    }
    return screens;
}

}  // namespace corvane::bench
