/*
 * Captures one forum post in six fonts under both palettes, twelve screens in all. The text is the
 * same throughout, so the screens differ only in font, size and colours. Layout, grabbing and the
 * expected lines come from the web page helper, which draws with the palette set here beforehand.
 */
#include "WebPostScreens.h"

#include "ScreenPalettes.h"
#include "WebPageScreens.h"

#include <QtWidgets/QApplication>

#include <string>

namespace corvane::bench {
namespace {

// The list items are one paragraph split by <br>, so their hyphens are plain characters and a long
// item wraps without a hanging indent.
const char* const kPost =
    "<p>Thanks, that helped. Before it worked I had tried the \"Reset\" button and the "
    "\"Safe mode\" option, then:</p>"
    "<p>- Removed the \"cache\" folder<br>"
    "- Turned off \"Start at login\"<br>"
    "- Restarted the app</p>"
    "<p>What fixed it was the setting called \"Use system proxy\". To check yours:</p>"
    "<p>- Open Preferences and choose \"Network\"<br>"
    "- Set the mode to \"Manual\" and save</p>";

struct Post {
    const char* family;
    const char* word;
    int pixelSize;
};

}  // namespace

std::vector<CapturedScreen> capturedWebPostScreens() {
    std::vector<CapturedScreen> screens;
    for (const auto theme : {ScreenTheme::light, ScreenTheme::dark}) {
        QApplication::setPalette(fusionPalette(theme));
        for (const auto& [family, word, pixelSize] :
             {Post{"DejaVu Sans", "dejavu", 15}, Post{"Liberation Sans", "liberation", 16},
              Post{"Noto Sans", "noto", 14}, Post{"Open Sans", "opensans", 15}, Post{"Roboto", "roboto", 15},
              Post{"Liberation Serif", "serif", 16}}) {
            // The size is used for both the name and the font, so the two cannot drift apart:
            // web-post-serif-dark-16px is drawn at 16 px.
            screens.push_back(webPageScreen("web-post-" + std::string(word) + "-" + themeName(theme) + "-" +
                                                std::to_string(pixelSize) + "px",
                                            family, pixelSize, kPost));
        }
    }
    return screens;
}

}  // namespace corvane::bench
