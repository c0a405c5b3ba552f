/*
 * Captures landing pages whose heading is several times larger than the body text. Three pages,
 * each tied to its own font, are rendered under the light and then the dark palette, giving six
 * screens. The page helper does the layout and works out the expected lines, so a text can be
 * changed here without listing its lines anywhere.
 */
#include "WebHeroScreens.h"

#include "ScreenPalettes.h"
#include "WebPageScreens.h"

#include <QtWidgets/QApplication>

#include <string>

namespace corvane::bench {
namespace {

// Headings of 64 to 96 px over body text of 15 px, as a project's landing page has them.
const char* const kHero64 =
    "<p style=\"font-size:64px\"><b>North Meadow</b></p>"
    "<p>New homes, a park and a school on the old farm land, built in three phases from next "
    "spring.</p>"
    "<p>Read the plans, see the drawings and tell the council what you think before 30 June.</p>";

// Only the heading carries a size of its own; the other paragraphs fall back to the document's
// default font, set from the 15 px passed below.
const char* const kHero80 =
    "<p style=\"font-size:80px\"><b>Build faster</b></p>"
    "<p>Every change is checked on a clean machine within minutes, and the results wait for you "
    "in the review.</p>"
    "<p>Start with the free plan: two projects, five members and a month of history.</p>";

const char* const kHero96 =
    "<p style=\"font-size:96px\"><b>Weather</b></p>"
    "<p>Rain moves in from the west this afternoon, with gusts of 60 km/h on the coast.</p>"
    "<p>Tomorrow stays dry but cold: highs of 4 degrees, and frost in the valleys overnight.</p>";

// Pairs a font with a page; `word` stands for the family in the screen's name.
struct Hero {
    const char* family;
    const char* word;
    const char* html;
};

}  // namespace

std::vector<CapturedScreen> capturedWebHeroScreens() {
    std::vector<CapturedScreen> screens;
    for (const auto theme : {ScreenTheme::light, ScreenTheme::dark}) {
        QApplication::setPalette(fusionPalette(theme));
        for (const auto& [family, word, html] : {Hero{"DejaVu Sans", "dejavu", kHero80},
                                                  Hero{"Liberation Sans", "liberation", kHero96},
                                                  Hero{"Noto Sans", "noto", kHero64}}) {
            // The "-15px" in the name is the body size and is written out by hand, so it must
            // change together with the 15 passed as the pixel size. The heading's size does not
            // show in the name.
            screens.push_back(
                webPageScreen("web-hero-" + std::string(word) + "-" + themeName(theme) + "-15px", family, 15, html));
        }
    }
    return screens;
}

}  // namespace corvane::bench
