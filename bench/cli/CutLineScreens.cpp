#include "CutLineScreens.h"

#include "ScreenPalettes.h"
#include "WebPageScreens.h"

#include <QtWidgets/QApplication>

#include <algorithm>
#include <cstdlib>
#include <stdexcept>
#include <string>

namespace corvane::bench {
namespace {

// Rows from `top` to `bottom` (exclusive) that hold a line's glyphs.
struct InkRows {
    int top = 0;
    int bottom = 0;
};

// The page's lines as runs of rows holding anything but the page's background.
std::vector<InkRows> inkRows(const QImage& image) {
    const int background = qGray(image.pixel(0, 0));
    std::vector<InkRows> rows;
    for (int y = 0; y < image.height(); ++y) {
        bool ink = false;
        for (int x = 0; x < image.width() && !ink; ++x) ink = std::abs(qGray(image.pixel(x, y)) - background) > 24;
        if (!ink) continue;
        if (rows.empty() || rows.back().bottom != y) rows.push_back({y, y});
        rows.back().bottom = y + 1;
    }
    return rows;
}

int middleHeight(const std::vector<InkRows>& lines) {
    std::vector<int> heights;
    for (const auto& line : lines) heights.push_back(line.bottom - line.top);
    std::sort(heights.begin(), heights.end());
    return heights[heights.size() / 2];
}

// A run no taller than most: one line, not two touching.
bool standsAlone(const InkRows& line, const std::vector<InkRows>& lines) {
    return 2 * (line.bottom - line.top) <= 3 * middleHeight(lines);
}

// How many lines the runs hold, two touching lines making one run twice as tall.
std::size_t linesShown(const std::vector<InkRows>& lines) {
    const int height = middleHeight(lines);
    std::size_t count = 0;
    for (const auto& line : lines) {
        count += static_cast<std::size_t>(std::max(1, ((line.bottom - line.top) * 10 / height + 5) / 10));
    }
    return count;
}

int at(const InkRows& line, int percent) { return line.top + (line.bottom - line.top) * percent / 100; }

}  // namespace

std::vector<CapturedScreen> capturedCutLineScreens() {
    std::vector<CapturedScreen> screens;
    for (const auto theme : {ScreenTheme::light, ScreenTheme::dark}) {
        QApplication::setPalette(fusionPalette(theme));
        auto page = webPageScreen("cut", "Liberation Serif", 20);
        const auto lines = inkRows(page.image);
        // The browser lays the page out again for its viewport, which may leave its last
        // line below the capture.
        if (lines.empty() || linesShown(lines) > page.lines.size()) {
            throw std::runtime_error("the web page shows more lines than it has");
        }
        page.lines.resize(linesShown(lines));
        // Lines in the middle may touch (a descender over an ascender); the first and the
        // last stand apart from the rest.
        if (lines.size() < 3 || !standsAlone(lines.front(), lines) || !standsAlone(lines.back(), lines)) {
            throw std::runtime_error("the web page's first and last lines do not stand apart");
        }
        // The page whole, to read the cut pages' whole lines against.
        screens.push_back({std::string("cut-none-") + themeName(theme), page.image, page.lines, {}});
        for (const int percent : {30, 50, 70}) {
            // From the top: `percent` of the first line is cut off, down to the middle of
            // the gap below the last line; from the bottom: `percent` of the last line is
            // kept, from the middle of the gap above the first.
            const int gapAbove = lines.front().top / 2;
            const int gapBelow = (lines.back().bottom + page.image.height()) / 2;
            const int top = at(lines.front(), percent);
            const int bottom = at(lines.back(), percent);
            const std::string suffix = std::to_string(percent) + "-" + themeName(theme);
            screens.push_back({"cut-top-" + suffix, page.image.copy(0, top, page.image.width(), gapBelow - top),
                               {page.lines.begin() + 1, page.lines.end()}, {}});
            screens.push_back({"cut-bottom-" + suffix,
                               page.image.copy(0, gapAbove, page.image.width(), bottom - gapAbove),
                               {page.lines.begin(), page.lines.end() - 1}, {}});
        }
    }
    return screens;
}

}  // namespace corvane::bench
