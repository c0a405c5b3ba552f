#pragma once

#include "ScreenCorpusWriter.h"

#include <string>
#include <vector>

namespace corvane::bench {

// The fonts common Linux desktops draw their interfaces in (Debian's fonts-cantarell,
// fonts-noto-core, fonts-open-sans, fonts-roboto, fonts-lato, fonts-inter and fonts-hack).
struct DesktopFont {
    const char* family;
    const char* word;  // its word in a screen's name
};
const std::vector<DesktopFont>& desktopFonts();

// Interface labels with quotes, a bullet, dashes, an ellipsis and marks in a font of
// `pixelSize` px, in the application's palette.
CapturedScreen desktopLabelsScreen(std::string name, const char* family, int pixelSize);

// The labels in each desktop font at 13 to 16 px, light and dark: desktop-cantarell-dark-14px.
// Needs a QApplication on a display.
std::vector<CapturedScreen> capturedDesktopFontScreens();

}  // namespace corvane::bench
