#include "platform/vision/tesseract/TesseractRecognizer.h"
#include "platform/vision/tesseract/detail/MonospaceGaps.h"
#include "tests/platform/vision/tesseract/RecognitionSamples.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cstddef>
#include <filesystem>
#include <optional>
#include <utility>
#include <string>
#include <vector>

namespace platform::vision {
namespace {

using samples::english;
using samples::lineTexts;
using samples::screenText;
using ::testing::ElementsAreArray;

// Glyphs of a 10 px cell, each given as the cell it stands in and its ink's start and end
// within the cell.
struct Glyph {
    int cell;
    int left;
    int right;
};

std::vector<InkRun> runsOf(const std::vector<Glyph>& glyphs, double pitch = 10.0, int origin = 4) {
    std::vector<InkRun> runs;
    for (const auto& [cell, left, right] : glyphs) {
        const int start = origin + static_cast<int>(cell * pitch);
        runs.push_back({start + left, start + right});
    }
    return runs;
}

// "print(x[0]);" then " a b": letters fill their cells' middles, brackets and the
// semicolon stand narrow in theirs.
const std::vector<Glyph> kCodeLine{{0, 2, 8}, {1, 2, 7}, {2, 4, 6}, {3, 2, 8}, {4, 2, 7}, {5, 4, 7},
                                   {6, 2, 8}, {7, 4, 6}, {8, 2, 8}, {9, 3, 6}, {10, 4, 6}, {11, 4, 6},
                                   {13, 2, 8}, {15, 2, 8}};

TEST(MonospaceGaps, GlyphsOnOneGridOfCellsShowIt) {
    const auto grid = characterGridOf(runsOf(kCodeLine), 20);
    ASSERT_TRUE(grid.has_value());
    EXPECT_NEAR(grid->pitch, 10.0, 0.1);
    // "t" ends at 4 + 47, "(" starts at 4 + 50: no cell between them.
    EXPECT_FALSE(holdsEmptyCell(*grid, 51, 54));
    // ";" ends at 4 + 116, "a" starts at 4 + 132: cell 12 is empty.
    EXPECT_TRUE(holdsEmptyCell(*grid, 120, 136));
    // A cell whose neighbours' anti-aliased fringes reach a pixel into it is still empty.
    EXPECT_TRUE(holdsEmptyCell(*grid, 125, 133));
}

TEST(MonospaceGaps, GlyphsOffAnyOneGridShowNone) {
    struct Case {
        const char* name;
        std::vector<InkRun> runs;
    };
    // Proportional letters: "Open the Settings page" as wide as each letter is.
    const std::vector<InkRun> proportional{{0, 8},    {11, 17},  {20, 26},  {29, 35},  {44, 47},  {50, 56},
                                           {59, 65},  {74, 81},  {84, 90},  {92, 95},  {97, 100}, {103, 104},
                                           {107, 113}, {116, 122}, {125, 130}, {139, 145}, {148, 154}};
    // Korean syllables about a cell wide, with word spaces of a third of one between them.
    std::vector<InkRun> korean;
    int at = 0;
    for (int word : {3, 3, 3, 5, 3, 1}) {
        for (int syllable = 0; syllable < word; ++syllable, at += 13) korean.push_back({at + 1, at + 12});
        at += 5;
    }
    const std::vector<Case> cases{
        {"proportional letters", proportional},
        {"Korean words", korean},
        {"too few glyphs to tell", runsOf({{0, 2, 8}, {1, 2, 8}, {2, 2, 8}, {4, 2, 8}})},
    };
    for (const auto& [name, runs] : cases) {
        SCOPED_TRACE(name);
        EXPECT_EQ(characterGridOf(runs, 20), std::nullopt);
    }
}

// The words of each line: runs of characters between spaces.
std::vector<std::size_t> wordCounts(const std::vector<std::string>& lines) {
    std::vector<std::size_t> counts;
    for (const auto& line : lines) {
        std::size_t words = 0;
        for (std::size_t at = 0; at < line.size(); ++at) {
            if (line[at] != ' ' && (at == 0 || line[at - 1] == ' ')) ++words;
        }
        counts.push_back(words);
    }
    return counts;
}

std::filesystem::path fontBeside(const std::filesystem::path& font, const char* folderAndFile) {
    return font.parent_path().parent_path() / folderAndFile;
}

// Narrow punctuation in a monospace cell ("(" "[" ";" ":") has side bearings wider than
// the gaps between letters, which the engine may take for a space: "print (fonts [0]) ;",
// "'https://example.org/api' ;", "fonts. length". Each line keeps its words (the model may
// still take a "0" for an "@"; lone brackets are left out of the page: the engine's layout
// may join them to the next line).
TEST(MonospaceReading, TokensOfCodeKeepNoSpaceWherePunctuationStandsNarrowInItsCell) {
    TesseractRecognizer recognizer;
    const std::vector<std::string> code{"Use \"sans-serif\" or see https://example.org/api:",
                                        "function greet(name) {",
                                        "    const url = 'https://example.org/api';",
                                        "    return \"Hello, \" + name;",
                                        "const fonts = ['sans-serif', \"monospace\"];",
                                        "if (fonts.length > 1) {",
                                        "    print(fonts[0]);"};
    const auto dejaVu = corvane::test::dejaVuSansMono();
    const auto liberation = fontBeside(dejaVu, "liberation2/LiberationMono-Regular.ttf");
    const auto noto = fontBeside(dejaVu, "noto/NotoSansMono-Regular.ttf");
    const std::vector<std::pair<std::filesystem::path, int>> cases{
        {dejaVu, 15}, {liberation, 14}, {noto, 12}, {noto, 14}, {noto, 17}};
    for (const auto& [font, size] : cases) {
        for (bool dark : {false, true}) {
            SCOPED_TRACE(font.filename().string() + " " + std::to_string(size) + (dark ? " px dark" : " px"));
            const auto image = screenText(code, size, dark, font);
            const auto read = lineTexts(recognizer.recognize(image.png, english(), {}));
            EXPECT_EQ(wordCounts(read), wordCounts(code)) << ::testing::PrintToString(read);
        }
    }
}

// A space is left out only where the ink leaves no cell empty: the columns of a terminal,
// the labels of a form in a proportional font and the word spaces of Korean, narrower than
// its syllables, keep every space (the Korean model may take one syllable for another: only
// its spaces are counted).
TEST(MonospaceReading, TrueSpacesStay) {
    TesseractRecognizer recognizer;
    struct Case {
        std::vector<std::string> lines;
        std::filesystem::path font;
        int size;
        bool dark;
        RecognitionConfiguration configuration;
        bool exact = true;
    };
    RecognitionConfiguration korean;
    korean.languages = {"ko-KR"};
    const std::vector<std::string> terminal{"$ ls -l /usr/bin | head -9",
                                            "-rw-r--r-- 1 root root 4096 May 17 2024 notes.txt",
                                            "mara 2291 3.4 2.7 964120 ? Sl 08:15 1:52 python3 app.py"};
    const std::vector<std::string> form{"Name: Ada Lovelace", "Port: 8080 (default)", "Theme: Dark, high contrast"};
    const std::vector<Case> cases{
        {terminal, corvane::test::dejaVuSansMono(), 15, false, english()},
        {terminal, corvane::test::dejaVuSansMono(), 13, true, english()},
        {form, corvane::test::dejaVuSans(), 13, false, english()},
        {{"화면의 글자를 그대로 클립보드에 복사할 수", "읽어서 결과를 저장합니다. 글자를 찾지"},
         corvane::test::notoSansCjk(), 13, true, korean, false},
    };
    for (const auto& [lines, font, size, dark, configuration, exact] : cases) {
        SCOPED_TRACE(font.filename().string() + " " + std::to_string(size) + " px: " + lines.front());
        const auto image = screenText(lines, size, dark, font);
        const auto read = lineTexts(recognizer.recognize(image.png, configuration, {}));
        EXPECT_EQ(wordCounts(read), wordCounts(lines));
        if (exact) {
            EXPECT_THAT(read, ElementsAreArray(lines));
        }
    }
}

}  // namespace
}  // namespace platform::vision
