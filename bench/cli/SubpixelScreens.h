#pragma once

#include "ScreenCorpusWriter.h"

#include <filesystem>
#include <vector>

namespace corvane::bench {

// Writes a fontconfig file into `folder` that includes the system's configuration and asks
// for subpixel (RGB, default LCD filter) anti-aliasing with slight hinting, as many desktops
// set it; returns its path, for FONTCONFIG_FILE. Throws std::runtime_error when it cannot.
std::filesystem::path subpixelFontConfiguration(const std::filesystem::path& folder);

// Labels and web pages drawn with coloured fringes: lcd-labels-noto-light-14px,
// lcd-web-dejavu-light-15px. The process must have started with the configuration above.
// Needs a QApplication on a display.
std::vector<CapturedScreen> capturedSubpixelScreens();

}  // namespace corvane::bench
