#pragma once

#include <QtGui/QPalette>

#include <string>

namespace corvane::bench {

enum class ScreenTheme { light, dark };

// "light" or "dark", as the corpus names them.
std::string themeName(ScreenTheme theme);

// The Fusion style's own palette, or the dark palette applications commonly give it.
QPalette fusionPalette(ScreenTheme theme);

}  // namespace corvane::bench
