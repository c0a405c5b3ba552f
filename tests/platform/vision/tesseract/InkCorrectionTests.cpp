#include "platform/vision/images/PixPtr.h"
#include "platform/vision/tesseract/TesseractRecognizer.h"
#include "platform/vision/tesseract/detail/DashShape.h"
#include "platform/vision/tesseract/detail/LineWords.h"
#include "platform/vision/tesseract/detail/ListBullet.h"
#include "platform/vision/tesseract/detail/QuoteShape.h"
#include "tests/platform/vision/tesseract/RecognitionSamples.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <string>
#include <vector>

namespace platform::vision {
namespace {

using samples::english;
using samples::lineTexts;
using samples::screenText;
using ::testing::ElementsAre;
using ::testing::Not;

// A grey page of `width` x `height`, white, with dark ink wherever `ink(x, y)` holds.
PixPtr inkPage(int width, int height, const std::function<bool(int, int)>& ink) {
    PixPtr page(pixCreate(width, height, 8));
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) pixSetPixel(page.get(), x, y, ink(x, y) ? 0x20 : 0xff);
    }
    return page;
}

bool insideCircle(int x, int y, double centreX, double centreY, double radius) {
    const double dx = x - centreX;
    const double dy = y - centreY;
    return dx * dx + dy * dy <= radius * radius;
}

// Marks 12 px tall, as the engine sees a 13 px line enlarged; the baseline at y = 40.
TEST(ListBullet, OnlyARaisedSolidDotIsABullet) {
    constexpr int kBaseline = 40;
    struct Case {
        const char* name;
        std::function<bool(int, int)> ink;
        bool bullet;
    };
    const std::vector<Case> cases{
        {"a dot in the middle of the small letters", [](int x, int y) { return insideCircle(x, y, 10, 28, 6); }, true},
        {"a dot hung low, as serif faces draw it", [](int x, int y) { return insideCircle(x, y, 10, 30, 6); }, true},
        {"a full stop on the baseline", [](int x, int y) { return insideCircle(x, y, 10, 34, 6); }, false},
        {"a dot too close to the baseline", [](int x, int y) { return insideCircle(x, y, 10, 31, 6); }, false},
        {"a ring", [](int x, int y) { return insideCircle(x, y, 10, 28, 6) && !insideCircle(x, y, 10, 28, 4); },
         false},
        {"a plus", [](int x, int y) { return (x >= 4 && x <= 16 && y >= 27 && y <= 29) || (x >= 9 && x <= 11 && y >= 22 && y <= 34); },
         false},
        {"a bar, twice as tall as wide", [](int x, int y) { return x >= 7 && x <= 12 && y >= 20 && y <= 32; }, false},
        {"a speck", [](int x, int y) { return x >= 9 && x <= 10 && y >= 27 && y <= 28; }, false},
    };
    for (const auto& [name, ink, bullet] : cases) {
        SCOPED_TRACE(name);
        const PixPtr page = inkPage(40, 48, ink);
        EXPECT_EQ(looksLikeBullet(*page, {2, 16, 19, 46}, kBaseline), bullet);
    }
}

// Quote strokes 12 px tall, as the engine sees a 15 px line enlarged.
TEST(QuoteShape, OnlyTwoUprightStrokesAreAStraightQuote) {
    struct Case {
        const char* name;
        std::function<bool(int, int)> ink;
        bool straight;
    };
    // A curly quote's stroke: a round head with a tail swinging down to the left.
    const auto curlyStroke = [](int x, int y, int left) {
        return insideCircle(x, y, left + 4, 13, 3.2) || (y >= 13 && y <= 22 && x >= left + 5 - (y - 13) / 2 - 1 &&
                                                          x <= left + 6 - (y - 13) / 2);
    };
    const std::vector<Case> cases{
        {"two bars", [](int x, int y) { return y >= 10 && y <= 21 && ((x >= 4 && x <= 6) || (x >= 12 && x <= 14)); },
         true},
        {"two wedges narrowing downwards",
         [](int x, int y) {
             if (y < 10 || y > 21) return false;
             const int half = y < 16 ? 2 : 1;
             return std::abs(x - 5) <= half || std::abs(x - 13) <= half;
         },
         true},
        {"two heads with tails", [&](int x, int y) { return curlyStroke(x, y, 2) || curlyStroke(x, y, 11); }, false},
        {"one bar", [](int x, int y) { return y >= 10 && y <= 21 && x >= 4 && x <= 6; }, false},
        {"two specks", [](int x, int y) { return y >= 10 && y <= 11 && ((x >= 4 && x <= 5) || (x >= 12 && x <= 13)); },
         false},
    };
    for (const auto& [name, ink, straight] : cases) {
        SCOPED_TRACE(name);
        const PixPtr page = inkPage(24, 30, ink);
        EXPECT_EQ(looksLikeStraightQuote(*page, {0, 6, 20, 26}), straight);
    }
}

// Around a quote closing a word the engine's box may hold one stroke (the other goes to the
// mark after it) or stretch over the letter before: the strokes are found beside it. Quote
// strokes 11 px tall above a baseline at y = 40.
TEST(QuoteShape, TheStrokesOfADoubleQuoteAreFoundBesideItsBox) {
    constexpr int kBaseline = 40;
    const auto curlyStroke = [](int x, int y, int left) {
        return insideCircle(x, y, left + 4, 17, 3.2) || (y >= 17 && y <= 25 && x >= left + 5 - (y - 17) / 2 - 1 &&
                                                          x <= left + 6 - (y - 17) / 2);
    };
    const PixPtr page = inkPage(200, 48, [&](int x, int y) {
        const bool letter = x >= 60 && x <= 62 && y >= 14 && y <= 40;  // an "l" before the quote
        const bool straight = y >= 14 && y <= 24 && ((x >= 66 && x <= 68) || (x >= 72 && x <= 74));
        const bool fullStop = x >= 78 && x <= 81 && y >= 37 && y <= 40;
        const bool curly = curlyStroke(x, y, 100) || curlyStroke(x, y, 109);
        const bool apostrophe = x >= 150 && x <= 152 && y >= 14 && y <= 24;
        const bool after = x >= 157 && x <= 159 && y >= 14 && y <= 40;
        return letter || straight || fullStop || curly || apostrophe || after;
    });
    struct Case {
        const char* name;
        PixelRect box;
        bool straight;
    };
    const std::vector<Case> cases{
        {"a box over the first stroke, the second given to the full stop", {66, 14, 69, 25}, true},
        {"a box over the second stroke", {72, 14, 75, 25}, true},
        {"a box stretched over the letter before", {58, 10, 75, 46}, true},
        {"a box over one stroke of a curly quote", {100, 13, 108, 26}, false},
        {"a lone stroke beside a letter", {150, 14, 153, 25}, false},
        {"a box holding both strokes, looked at as it is", {65, 13, 76, 26}, false},
        {"a box over a letter alone", {60, 14, 63, 41}, false},
    };
    for (const auto& [name, box, straight] : cases) {
        SCOPED_TRACE(name);
        EXPECT_EQ(looksLikeStraightDoubleQuoteNear(*page, box, kBaseline), straight);
    }
}

// Flat marks 3 px thick on a line whose capitals stand 24 px tall.
TEST(DashShape, TheWidthOfItsInkTellsAHyphenFromADash) {
    constexpr int kCapitalHeight = 24;
    struct Case {
        const char* name;
        int width;
        int height;
        const char* dash;
    };
    const std::vector<Case> cases{
        {"a hyphen, a third of the capitals' height", 8, 3, nullptr},
        {"an en dash, three fifths of it", 14, 3, "\u2013"},
        {"an em dash, wider than the capitals are tall", 28, 3, "\u2014"},
        {"a rule running on", 60, 3, nullptr},
        {"a square", 14, 14, nullptr},
    };
    for (const auto& shape : cases) {
        SCOPED_TRACE(shape.name);
        const int width = shape.width;
        const int height = shape.height;
        const PixPtr page =
            inkPage(100, 40, [&](int x, int y) { return x >= 10 && x < 10 + width && y >= 20 && y < 20 + height; });
        const char* found = dashDrawnAt(*page, {10, 20, 10 + width, 20 + height}, kCapitalHeight);
        const auto text = [](const char* mark) { return mark == nullptr ? std::string("none") : std::string(mark); };
        EXPECT_EQ(text(found), text(shape.dash));
    }
}

TEST(LineWords, TheInkTurnsAHeadMarkIntoABulletAndDropsFramesTallerThanTheText) {
    // A dot raised off the baseline at the head of the line, a lone stroke in the middle and
    // the bottom right corner of a frame at its end.
    const PixPtr page = inkPage(200, 60, [](int x, int y) {
        const bool stroke = x >= 50 && x <= 51 && y >= 18 && y <= 43;
        const bool frame = (x == 180 && y >= 10 && y <= 50) || (y == 50 && x >= 120 && x <= 180);
        return insideCircle(x, y, 10, 28, 6) || stroke || frame;
    });
    const PixelRect dot{2, 20, 19, 36};
    struct Case {
        const char* name;
        std::vector<LineWord> words;
        std::string text;
        bool changed;
    };
    const std::vector<Case> cases{
        {"a cent sign read for the dot", {{"¢", dot}, {"Install", {30, 18, 90, 40}}}, "• Install", true},
        {"a star read for the dot", {{"*", dot}, {"Install", {30, 18, 90, 40}}}, "• Install", true},
        {"a letter read for the dot", {{"e", dot}, {"Install", {30, 18, 90, 40}}}, "• Install", true},
        {"a bullet read as it is", {{"•", dot}, {"Install", {30, 18, 90, 40}}}, "• Install", false},
        {"a word of letters stays", {{"Go", dot}, {"home", {30, 18, 90, 40}}}, "Go home", false},
        {"a mark alone on its line stays", {{"*", dot}}, "*", false},
        {"a frame on both sides of a button",
         {{"|", {0, 4, 2, 56}}, {"Cancel", {30, 18, 90, 40}}, {"||", {100, 4, 110, 56}}, {"Save", {120, 18, 170, 40}}},
         "Cancel Save",
         true},
        {"the lower part of a frame's edge, no taller than the text",
         {{"Save", {120, 18, 170, 40}}, {"|", {180, 30, 181, 51}}},
         "Save",
         true},
        {"a bar as tall as the text is text",
         {{"a", {30, 26, 40, 40}}, {"|", {50, 18, 52, 44}}, {"b", {60, 18, 70, 40}}},
         "a | b",
         false},
    };
    for (const auto& [name, words, text, changed] : cases) {
        SCOPED_TRACE(name);
        auto corrected = words;
        EXPECT_EQ(correctFromInk(corrected, *page, 40), changed);
        EXPECT_EQ(joinedWords(corrected), text);
    }
}

// The English model has no bullet: what it reads for one depends on how large the dot is
// drawn, and "¢" turns a list into prices.
TEST(InkCorrectedReading, ListItemsKeepTheirBullets) {
    TesseractRecognizer recognizer;
    const std::vector<std::string> items{"• Open the settings", "• Choose a language", "• Restart the program"};
    struct Case {
        std::filesystem::path font;
        int size;
    };
    const std::vector<Case> cases{{corvane::test::dejaVuSans(), 13},     {corvane::test::dejaVuSans(), 16},
                                  {corvane::test::liberationSans(), 13}, {corvane::test::liberationSans(), 16},
                                  {corvane::test::liberationSerif(), 16}, {corvane::test::dejaVuSans(), 12}};
    for (const auto& [font, size] : cases) {
        for (bool dark : {false, true}) {
            SCOPED_TRACE(font.filename().string() + " " + std::to_string(size) + (dark ? " px dark" : " px light"));
            const auto lines = lineTexts(recognizer.recognize(screenText(items, size, dark, font).png, english(), {}));
            EXPECT_THAT(lines, ElementsAre(items[0], items[1], items[2]));
        }
    }
}

TEST(LineWords, CurlyQuotesWhoseStrokesStandUprightAreStraight) {
    // Two upright bars at x 100 to 114; two heads with tails at x 140 to 154.
    const PixPtr page = inkPage(200, 60, [](int x, int y) {
        const bool bars = y >= 18 && y <= 29 && ((x >= 102 && x <= 104) || (x >= 110 && x <= 112));
        const auto curly = [&](int left) {
            return insideCircle(x, y, left + 4, 21, 3.2) ||
                   (y >= 21 && y <= 30 && x >= left + 5 - (y - 21) / 2 - 1 && x <= left + 6 - (y - 21) / 2);
        };
        return bars || curly(140) || curly(149);
    });
    const PixelRect straight{98, 14, 116, 34};
    const PixelRect curly{138, 14, 158, 34};
    const PixelRect letter{60, 18, 70, 40};
    struct Case {
        const char* name;
        LineWord word;
        std::string text;
        bool changed;
    };
    const std::vector<Case> cases{
        {"an opening quote drawn straight", {"\u201Cx", {60, 14, 116, 40}, {straight, letter}}, "\"x", true},
        {"a closing quote drawn straight", {"x\u201D", {60, 14, 116, 40}, {letter, straight}}, "x\"", true},
        {"a closing quote drawn curly", {"x\u201D", {60, 14, 158, 40}, {letter, curly}}, "x\u201D", false},
        {"boxes that do not match the characters", {"\u201Cx", {60, 14, 116, 40}, {straight}}, "\u201Cx", false},
    };
    for (const auto& [name, word, text, changed] : cases) {
        SCOPED_TRACE(name);
        std::vector<LineWord> words{word};
        EXPECT_EQ(correctFromInk(words, *page, 40), changed);
        EXPECT_EQ(joinedWords(words), text);
    }
}

// A browser or a text widget draws a list's bullets as discs of its own, not as the font's
// "•": at 15 px DejaVu Sans the model reads them as "e".
TEST(InkCorrectedReading, DiscsDrawnBesideListItemsAreBullets) {
    TesseractRecognizer recognizer;
    const std::vector<std::string> items{"Open the \"Settings\" page", "Choose \"Save\" to keep the changes"};
    for (const auto& font : {corvane::test::dejaVuSans(), corvane::test::liberationSans()}) {
        for (int size : {14, 15, 16}) {
            SCOPED_TRACE(font.filename().string() + " " + std::to_string(size) + " px");
            std::vector<std::string> indented;
            for (const auto& item : items) indented.push_back("     " + item);
            const auto image = screenText(indented, size, false, font);
            PixPtr drawn(pixReadMem(image.png.data(), image.png.size()));
            ASSERT_TRUE(drawn);
            for (const auto& line : image.lineBoxes) {
                const int height = line.bottom - line.top;
                // Sized and placed as the disc of a list item: a third of the line high, in
                // the middle of the small letters.
                const double radius = height / 6.0;
                const double centreX = line.left + 1.5 * radius + 2;
                const double centreY = line.top + 0.5 * height;
                for (int y = line.top; y < line.bottom; ++y) {
                    for (int x = line.left; x < line.left + 4 * static_cast<int>(std::ceil(radius)) + 4; ++x) {
                        int covered = 0;  // of 4 x 4 samples, for an anti-aliased rim
                        for (int sy = 0; sy < 4; ++sy) {
                            for (int sx = 0; sx < 4; ++sx) {
                                covered += insideCircle(x * 4 + sx, y * 4 + sy, centreX * 4, centreY * 4, radius * 4);
                            }
                        }
                        const l_int32 level = 255 - (255 - 0x20) * covered / 16;
                        if (covered > 0) pixSetRGBPixel(drawn.get(), x, y, level, level, level);
                    }
                }
            }
            const auto lines = lineTexts(recognizer.recognize(corvane::test::encodePix(drawn.get()), english(), {}));
            EXPECT_THAT(lines, ElementsAre("\u2022 " + items[0], "\u2022 " + items[1]));
        }
    }
}

// Straight quotes are what code and commands are typed with; a pasted reading must keep them.
// Read at the size it is drawn, the model takes small ones for curly quotes; enlarged as
// prepared, it mostly sees them straight, and where it does not (Liberation Sans at 13 to
// 15 px), the upright strokes tell. Closing a word before a full stop or a comma, a quote
// may have one of its strokes boxed with the mark after it, or its box stretched over the
// letter before (Liberation Sans at 14 and 15 px, Noto Sans at 13 and 17): its strokes are
// found beside the box. Curly quotes stay curly.
TEST(InkCorrectedReading, DoubleQuotesKeepTheirShape) {
    TesseractRecognizer recognizer;
    struct Case {
        std::filesystem::path font;
        std::string text;
        std::vector<int> sizes;
    };
    const std::vector<int> all{12, 13, 14, 15, 16};
    const std::string web = "Type \"sudo apt update\" or write to \"help@example.com\" today.";
    const std::string curly = "Saved \u201CQuarterly report.pdf\u201D and \u201Cnotes\u201D today.";
    const std::string closing = "What fixed it was the setting called \"Use system proxy\". To check yours:";
    const std::vector<Case> cases{
        {corvane::test::dejaVuSans(), "Click \"Paragraph\" to change the style.", all},
        {corvane::test::liberationSans(), "Click \"Paragraph\" to change the style.", all},
        {corvane::test::dejaVuSans(), "printf(\"%s\\n\", name);", all},
        {corvane::test::dejaVuSansMono(), "grep -n \"TODO\" src/main.cpp", all},
        {corvane::test::dejaVuSans(), web, all},
        {corvane::test::liberationSans(), web, {13, 14}},
        {corvane::test::dejaVuSans(), curly, all},
        {corvane::test::roboto(), curly, {12, 13, 16}},
        {corvane::test::liberationSans(), closing, {14, 15}},
        {corvane::test::notoSans(), closing, {13, 17}},
        {corvane::test::liberationSans(), "Open \"Settings\", then \"Network\"; pick \"Manual\".", {15}},
    };
    for (const auto& [font, text, sizes] : cases) {
        for (int size : sizes) {
            for (bool dark : {false, true}) {
                SCOPED_TRACE(font.filename().string() + " " + std::to_string(size) + (dark ? " px dark: " : " px: ") +
                             text);
                const auto lines = lineTexts(recognizer.recognize(screenText({text}, size, dark, font).png, english(), {}));
                EXPECT_THAT(lines, ElementsAre(text));
            }
        }
    }
}

// The model reads an en dash standing between words as a hyphen (DejaVu Sans, Noto Sans);
// the width of its ink tells. Hyphens between words, and a list's dash at the head of a
// line, stay hyphens.
TEST(InkCorrectedReading, DashesBetweenWordsKeepTheirWidth) {
    TesseractRecognizer recognizer;
    const std::vector<std::string> lines{"Questions? Write to Support \u2013 we answer within 2 days.",
                                         "Corvane - Settings and the 5 - 3 result", "- Install the tools"};
    for (const auto& font : {corvane::test::dejaVuSans(), corvane::test::notoSans()}) {
        for (int size : {13, 15, 16}) {
            for (bool dark : {false, true}) {
                SCOPED_TRACE(font.filename().string() + " " + std::to_string(size) + (dark ? " px dark" : " px"));
                const auto read = lineTexts(recognizer.recognize(screenText(lines, size, dark, font).png, english(), {}));
                EXPECT_THAT(read, ElementsAre(lines[0], lines[1], lines[2]));
            }
        }
    }
}

// A capital I standing alone as a word reads as a bar now and then (DejaVu Sans at 15 px);
// it stands on the baseline as high as the capitals, where a bar reaches below. The bars
// of a shell pipe, in prose and in a monospace face, stay bars.
TEST(InkCorrectedReading, ACapitalIStandingAloneIsNoBar) {
    TesseractRecognizer recognizer;
    const std::vector<std::string> prose{"Before it worked, I tried the \"Safe mode\" option;",
                                         "then I removed the cache folder and it worked.", "Type cat | head to see it."};
    for (const auto& font : {corvane::test::dejaVuSans(), corvane::test::liberationSans(), corvane::test::notoSans()}) {
        for (int size : {13, 15, 16}) {
            for (bool dark : {false, true}) {
                SCOPED_TRACE(font.filename().string() + " " + std::to_string(size) + (dark ? " px dark" : " px"));
                const auto read = lineTexts(recognizer.recognize(screenText(prose, size, dark, font).png, english(), {}));
                EXPECT_THAT(read, ElementsAre(prose[0], prose[1], prose[2]));
            }
        }
    }
    const std::vector<std::string> shell{"$ ls /usr/bin | head -3", "$ ps aux | grep I | sort"};
    for (bool dark : {false, true}) {
        const auto read =
            lineTexts(recognizer.recognize(screenText(shell, 15, dark, corvane::test::dejaVuSansMono()).png, english(), {}));
        EXPECT_THAT(read, ElementsAre(shell[0], shell[1]));
    }
}

// Order numbers, serials and licence keys mix capitals and digits with no word to guess
// from: each character must come from its own shape.
TEST(InkCorrectedReading, CodesOfCapitalsAndDigitsReadExactly) {
    TesseractRecognizer recognizer;
    const std::vector<std::string> codes{"Confirmation code: CV-7781-QX", "Order number: ORD-2024-88315",
                                         "Serial: SN 4XK9-PQ2M-77RT"};
    for (const auto& font : {corvane::test::dejaVuSans(), corvane::test::liberationSans()}) {
        for (int size : {13, 14, 15, 16}) {
            for (bool dark : {false, true}) {
                SCOPED_TRACE(font.filename().string() + " " + std::to_string(size) + (dark ? " px dark" : " px"));
                const auto lines = lineTexts(recognizer.recognize(screenText(codes, size, dark, font).png, english(), {}));
                EXPECT_THAT(lines, ElementsAre(codes[0], codes[1], codes[2]));
            }
        }
    }
}

// A plain 16 px line, alone or inside the frame of the widget it was cut from: the frame's
// edges are no letters and no lines of their own.
TEST(InkCorrectedReading, APlainLineReadsWithoutItsEdges) {
    TesseractRecognizer recognizer;
    const std::string text = "Settings saved successfully";
    struct Case {
        const char* name;
        int frame;  // pixels of frame around the capture
    };
    for (const auto& [name, frame] : std::vector<Case>{{"cut tight", 0}, {"in a 1 px frame", 1}, {"in a 2 px frame", 2}}) {
        for (const auto& font : {corvane::test::dejaVuSans(), corvane::test::liberationSans()}) {
            SCOPED_TRACE(std::string(name) + " " + font.filename().string());
            const auto image = screenText({text}, 16, false, font);
            PixPtr drawn(pixReadMem(image.png.data(), image.png.size()));
            ASSERT_TRUE(drawn);
            if (frame > 0) drawn.reset(pixAddBorder(drawn.get(), frame, 0xb0b0b000));
            const auto lines = lineTexts(recognizer.recognize(corvane::test::encodePix(drawn.get()), english(), {}));
            EXPECT_THAT(lines, ElementsAre(text));
            for (const auto& line : lines) EXPECT_THAT(line, Not(::testing::EndsWith("|")));
        }
    }
}

}  // namespace
}  // namespace platform::vision
