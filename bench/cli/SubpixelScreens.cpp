/*
 * Sets up LCD-style font smoothing for a capture run and grabs the screens drawn with it. The
 * configuration has to be written before the capturing process starts, because the screens choose
 * only palettes, fonts and sizes and never ask for subpixel rendering themselves. Drawing and
 * grabbing are left to the label and web page helpers.
 */
#include "SubpixelScreens.h"

#include "DesktopFontScreens.h"
#include "ScreenPalettes.h"
#include "WebPageScreens.h"

#include <QtWidgets/QApplication>

#include <fstream>
#include <stdexcept>

namespace corvane::bench {
namespace {

// The system file is included first, so the assign edits below run after its rules and replace
// what they set. With ignore_missing, a machine without that file still gets these edits.
const char* const kConfiguration = R"(<?xml version="1.0"?>
<!DOCTYPE fontconfig SYSTEM "urn:fontconfig:fonts.dtd">
<fontconfig>
  <include ignore_missing="yes">/etc/fonts/fonts.conf</include>
  <match target="font">
    <edit name="antialias" mode="assign"><bool>true</bool></edit>
    <edit name="rgba" mode="assign"><const>rgb</const></edit>
    <edit name="lcdfilter" mode="assign"><const>lcddefault</const></edit>
    <edit name="hinting" mode="assign"><bool>true</bool></edit>
    <edit name="hintstyle" mode="assign"><const>hintslight</const></edit>
  </match>
</fontconfig>
)";

}  // namespace

std::filesystem::path subpixelFontConfiguration(const std::filesystem::path& folder) {
    const auto file = folder / "subpixel-fonts.conf";
    std::ofstream stream(file, std::ios::binary | std::ios::trunc);
    stream << kConfiguration;
    if (!stream) throw std::runtime_error("cannot write " + file.string());
    return file;
}

std::vector<CapturedScreen> capturedSubpixelScreens() {
    std::vector<CapturedScreen> screens;
    // The palette belongs to the whole application, so it is set before the screens it colours;
    // the dark one is still set on return.
    QApplication::setPalette(fusionPalette(ScreenTheme::light));
    screens.push_back(desktopLabelsScreen("lcd-labels-dejavu-light-13px", "DejaVu Sans", 13));
    screens.push_back(desktopLabelsScreen("lcd-labels-noto-light-14px", "Noto Sans", 14));
    screens.push_back(webPageScreen("lcd-web-dejavu-light-15px", "DejaVu Sans", 15));
    QApplication::setPalette(fusionPalette(ScreenTheme::dark));
    screens.push_back(desktopLabelsScreen("lcd-labels-cantarell-dark-15px", "Cantarell", 15));
    screens.push_back(webPageScreen("lcd-web-liberation-dark-16px", "Liberation Sans", 16));
    return screens;
}

}  // namespace corvane::bench
