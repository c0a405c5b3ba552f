/*
 * Renders HTML in a text browser of fixed width and captures it together with the lines the layout
 * really produced. The page is measured, shown, measured again and only then grabbed; the lines
 * are read from the same document afterwards, so line breaks in the picture and in the expected
 * text match. The palette is not set by the page helper: callers set it on the application first,
 * as the table at the end does for its own screens.
 */
#include "WebPageScreens.h"

#include "DocumentLines.h"
#include "ScreenPalettes.h"
#include "WidgetCapture.h"

#include <QtWidgets/QApplication>
#include <QtWidgets/QTextBrowser>

#include <cmath>
#include <tuple>
#include <utility>

namespace corvane::bench {
namespace {

// Width in logical pixels, used both for laying out the text and for the widget, so the first
// measurement wraps lines at the width that is shown.
constexpr int kPageWidth = 560;

const char* const kPage =
    "<p>Type \"sudo apt update\" and press Enter. The tool prints \"Done\" when it's finished "
    "\xE2\x80\x94 about 2 minutes.</p>"
    "<ul><li>Open the \"Settings\" page</li>"
    "<li>Choose \"Save\" to keep the changes</li></ul>"
    "<p>Questions? Write to \"help@example.com\" \xE2\x80\x93 we answer within 2 days.</p>";

struct WebScreen {
    const char* family;
    const char* word;
    ScreenTheme theme;
    int pixelSize;
};

}  // namespace

// Shows the built-in page; the work is done by the overload below.
CapturedScreen webPageScreen(std::string name, const char* family, int pixelSize) {
    return webPageScreen(std::move(name), family, pixelSize, kPage);
}

// Needs the wanted palette in force already. `html` is read as UTF-8, and `pixelSize` applies to
// the text that sets no size of its own.
CapturedScreen webPageScreen(std::string name, const char* family, int pixelSize, const char* html) {
    QBoxLayout* layout = nullptr;
    auto window = windowWithLayout(layout);
    auto* page = new QTextBrowser;
    QFont font(QString::fromUtf8(family));
    font.setPixelSize(pixelSize);
    page->setFont(font);
    page->document()->setDefaultFont(font);
    page->setFrameShape(QFrame::NoFrame);
    // With no frame and no scroll bars, the viewport gets the widget's full width and nothing but
    // the page is drawn in it.
    page->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    page->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    page->setFocusPolicy(Qt::NoFocus);
    page->setHtml(QString::fromUtf8(html));
    page->document()->setTextWidth(kPageWidth);
    // The layout's height can be fractional and is rounded up, 182.4 to 183, since rounding down
    // would cut off the last row of pixels.
    page->setFixedSize(kPageWidth, static_cast<int>(std::ceil(page->document()->size().height())));
    layout->addWidget(page);
    // Shown, the browser lays the page out again, and a line of large letters may then stand
    // taller than measured: the page is as tall as that layout.
    window->show();
    // Lets the events from showing the window run, so that the height read next comes from the new
    // layout.
    QCoreApplication::processEvents();
    page->setFixedHeight(static_cast<int>(std::ceil(page->document()->size().height())));
    // Only the viewport counts as text area, which leaves out the window's margins. The lines are
    // passed empty here and filled in below, while the window still keeps the document alive.
    auto screen = capturedWidget(std::move(name), *window, *page->viewport(), {});
    // The browser lays the page out again for its viewport once shown: its lines are the
    // ones the capture holds.
    std::tie(screen.lines, screen.joined) = laidOutText(*page->document());
    return screen;
}

std::vector<CapturedScreen> capturedWebPageScreens() {
    const std::vector<WebScreen> webScreens{
        {"DejaVu Sans", "dejavu", ScreenTheme::light, 15},  {"Liberation Sans", "liberation", ScreenTheme::light, 16},
        {"Noto Sans", "noto", ScreenTheme::light, 14},      {"Open Sans", "opensans", ScreenTheme::dark, 15},
        {"Roboto", "roboto", ScreenTheme::light, 15},       {"Liberation Serif", "serif", ScreenTheme::light, 16},
    };
    std::vector<CapturedScreen> screens;
    // The theme varies from row to row, so the palette is set again for each screen. A row's name
    // is made of its word, theme and size, as in web-opensans-dark-15px.
    for (const auto& [family, word, theme, pixelSize] : webScreens) {
        QApplication::setPalette(fusionPalette(theme));
        screens.push_back(webPageScreen(
            "web-" + std::string(word) + "-" + themeName(theme) + "-" + std::to_string(pixelSize) + "px", family,
            pixelSize));
    }
    return screens;
}

}  // namespace corvane::bench
