/*
 * Gives the corpus its two looks: a palette for each theme and the word that names it in a
 * screen's name. The caller applies the palette to the application itself.
 */
#include "ScreenPalettes.h"

#include <QtWidgets/QApplication>
#include <QtWidgets/QStyle>

namespace corvane::bench {

std::string themeName(ScreenTheme theme) { return theme == ScreenTheme::light ? "light" : "dark"; }

QPalette fusionPalette(ScreenTheme theme) {
    // Both themes start from the current style's palette, so the application must exist and have
    // its style set first. Roles not listed below keep the style's light values in the dark theme
    // as well.
    QPalette palette = QApplication::style()->standardPalette();
    if (theme == ScreenTheme::light) return palette;
    const QColor window(53, 53, 53), base(35, 35, 35), text(230, 230, 230), muted(128, 128, 128);
    palette.setColor(QPalette::Window, window);
    palette.setColor(QPalette::WindowText, text);
    palette.setColor(QPalette::Base, base);
    palette.setColor(QPalette::AlternateBase, window);
    palette.setColor(QPalette::ToolTipBase, base);
    palette.setColor(QPalette::ToolTipText, text);
    palette.setColor(QPalette::Text, text);
    palette.setColor(QPalette::Button, window);
    palette.setColor(QPalette::ButtonText, text);
    palette.setColor(QPalette::BrightText, Qt::red);
    palette.setColor(QPalette::Highlight, QColor(42, 130, 218));
    palette.setColor(QPalette::HighlightedText, Qt::black);
    palette.setColor(QPalette::PlaceholderText, muted);
    // The calls above set a role for every colour group, so the disabled colours must come after
    // them or be overwritten.
    palette.setColor(QPalette::Disabled, QPalette::Text, muted);
    palette.setColor(QPalette::Disabled, QPalette::WindowText, muted);
    palette.setColor(QPalette::Disabled, QPalette::ButtonText, muted);
    return palette;
}

}  // namespace corvane::bench
