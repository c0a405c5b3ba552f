#include "platform/vision/tesseract/TesseractRecognizer.h"
#include "platform/vision/tesseract/detail/TwinCells.h"
#include "tests/platform/vision/tesseract/RecognitionSamples.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <sstream>

#include <cstddef>
#include <filesystem>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace platform::vision {
namespace {

using samples::english;
using samples::lineTexts;
using samples::screenText;
using ::testing::ElementsAreArray;

// Readings of cells: `count` cells of group `group` (whose darkest ink is `ink`) read
// `character`.
struct Votes {
    std::size_t group;
    int ink;
    std::string character;
    std::size_t count;
};

std::vector<CellReading> readingsOf(const std::vector<Votes>& votes) {
    std::vector<CellReading> readings;
    for (const auto& [group, ink, character, count] : votes) {
        for (std::size_t index = 0; index < count; ++index) readings.push_back({group, ink, character});
    }
    return readings;
}

TEST(TwinCells, CellsTakeWhatAClearMajorityOfTheirTwinsRead) {
    struct Case {
        const char* name;
        std::vector<Votes> read;
        std::vector<Votes> agreed;
    };
    const std::vector<Case> cases{
        {"one zero of ten read as @", {{0, 0, "0", 9}, {0, 0, "@", 1}}, {{0, 0, "0", 10}}},
        {"three to one", {{0, 0, "l", 3}, {0, 0, "1", 1}}, {{0, 0, "l", 4}}},
        {"two to one is no clear majority", {{0, 0, "l", 2}, {0, 0, "1", 1}}, {{0, 0, "l", 2}, {0, 0, "1", 1}}},
        {"six to four is no clear majority", {{0, 0, "S", 6}, {0, 0, "s", 4}}, {{0, 0, "S", 6}, {0, 0, "s", 4}}},
        {"other groups keep their own readings",
         {{0, 0, "0", 5}, {0, 0, "@", 1}, {1, 0, "@", 2}},
         {{0, 0, "0", 6}, {1, 0, "@", 2}}},
        // Every "6" cell reads "6"; the cells of a "G" drawn alike read "6" seven times in
        // ten: one colour cannot draw a character two ways. The thin strokes of the "6"
        // reach a little less dark than the "G".
        {"a character one colour draws twice",
         {{0, 40, "6", 8}, {1, 32, "6", 7}, {1, 32, "G", 3}},
         {{0, 40, "6", 8}, {1, 32, "G", 10}}},
        // Two "tmpfs" read right and one "tmpts": the "t" cells, all read "t", draw the "t".
        {"too few votes, but one reading is another drawing's",
         {{0, 32, "t", 6}, {1, 32, "f", 2}, {1, 32, "t", 1}},
         {{0, 32, "t", 6}, {1, 32, "f", 3}}},
        {"... unless the second reading is rare",
         {{0, 0, "6", 8}, {1, 0, "6", 9}, {1, 0, "G", 1}},
         {{0, 0, "6", 8}, {1, 0, "6", 9}, {1, 0, "G", 1}}},
        {"... or another group of that colour reads it so",
         {{0, 0, "6", 8}, {1, 0, "6", 7}, {1, 0, "G", 3}, {2, 0, "G", 4}},
         {{0, 0, "6", 8}, {1, 0, "6", 7}, {1, 0, "G", 3}, {2, 0, "G", 4}}},
        // Coloured letters are drawn otherwise than the others: two groups of one character.
        {"a character drawn in two colours",
         {{0, 32, "l", 10}, {1, 150, "l", 6}, {1, 150, "I", 2}},
         {{0, 32, "l", 10}, {1, 150, "l", 8}}},
    };
    for (const auto& [name, read, agreed] : cases) {
        SCOPED_TRACE(name);
        auto readings = readingsOf(read);
        const auto expected = readingsOf(agreed);
        std::vector<std::string> before;
        for (const auto& reading : readings) before.push_back(reading.character);
        const bool changed = agreeWithTwins(readings);
        std::vector<std::string> characters, wanted;
        for (const auto& reading : readings) characters.push_back(reading.character);
        for (const auto& reading : expected) wanted.push_back(reading.character);
        EXPECT_THAT(characters, ElementsAreArray(wanted));
        EXPECT_EQ(changed, before != wanted);
    }
}

// Cells at the given columns of the grid, with no pixels of interest.
std::vector<InkedCell> cellsAt(const std::vector<int>& columns) {
    std::vector<InkedCell> cells;
    for (int column : columns) cells.push_back({column, {}, {}});
    return cells;
}

TEST(TwinCells, CharactersAreMatchedWithCellsOnlyOneToOne) {
    constexpr auto none = std::string::npos;
    struct Case {
        const char* name;
        std::string text;
        std::vector<int> columns;
        std::vector<std::size_t> characters;
    };
    const std::vector<Case> cases{
        {"words over runs of cells", "ab c", {0, 1, 3}, {0, 1, 3}},
        {"several empty cells between", "7.8G 0", {2, 3, 4, 5, 9}, {0, 1, 2, 3, 5}},
        {"a space the engine missed", "5120?", {0, 1, 2, 3, 5}, {0, 1, 2, 3, 4}},
        {"a space the engine saw in touching ink", "a (b", {0, 1, 2}, {0, 2, 3}},
        {"a character more than cells", "-Irw x", {0, 1, 2, 4}, {none, none, none, none}},
        {"a character fewer than cells", "rw x", {0, 1, 2, 4}, {none, none, none, none}},
        {"words and runs that do not come out even", "ab cd", {0, 1, 2, 4}, {none, none, none, none}},
        {"a character of two bytes", "é1", {0, 1}, {0, 2}},
    };
    for (const auto& [name, text, columns, characters] : cases) {
        SCOPED_TRACE(name);
        EXPECT_THAT(charactersOfCells(text, cellsAt(columns)), ElementsAreArray(characters));
    }
}

std::filesystem::path monospaceFont(const std::filesystem::path& font, const char* folderAndFile) {
    return font.parent_path().parent_path() / folderAndFile;
}

struct PixDestroyer {
    void operator()(PIX* pix) const { pixDestroy(&pix); }
};

// The capture of `image` as the reading keeps it: grey, light paper.
std::unique_ptr<PIX, PixDestroyer> greyCapture(const corvane::test::ScreenTextImage& image) {
    std::unique_ptr<PIX, PixDestroyer> decoded(pixReadMem(image.png.data(), image.png.size()));
    return std::unique_ptr<PIX, PixDestroyer>(pixConvertTo8(decoded.get(), 0));
}

// In a monospace font each character stands in a cell of one grid and is drawn alike
// wherever it stands; in a proportional one there is no grid to cut.
TEST(TwinCells, CellsOfTheSameCharacterShowTheSamePixels) {
    const std::string line = "7.8G 0 7.8G 0% /dev";
    const auto mono = screenText({line}, 15, false, corvane::test::dejaVuSansMono());
    const auto grey = greyCapture(mono);
    const auto& box = mono.lineBoxes.front();
    const auto cells = inkedCellsOf(*grey, {box.left, box.top, box.right, box.bottom});
    const auto characters = charactersOfCells(line, cells);
    ASSERT_EQ(cells.size(), 15U);
    for (std::size_t first = 0; first < cells.size(); ++first) {
        for (std::size_t second = 0; second < cells.size(); ++second) {
            const char one = line[characters[first]];
            const char other = line[characters[second]];
            EXPECT_EQ(cells[first].pixels == cells[second].pixels, one == other) << one << " " << other;
        }
    }
    const auto proportional = screenText({"Open the Settings page to choose a theme"}, 15, false);
    const auto proportionalGrey = greyCapture(proportional);
    const auto& proportionalBox = proportional.lineBoxes.front();
    EXPECT_TRUE(inkedCellsOf(*proportionalGrey, {proportionalBox.left, proportionalBox.top, proportionalBox.right,
                                                 proportionalBox.bottom})
                    .empty());
}

// The words of lines, as one list, but for the names of the NVMe partitions: the model
// takes their slashed or dotted zero for an "O" or an "@" wherever it stands.
std::vector<std::string> wordsBesideDevices(const std::vector<std::string>& lines) {
    std::vector<std::string> words;
    for (const auto& line : lines) {
        std::istringstream stream(line);
        for (std::string word; stream >> word;) {
            if (word.rfind("/dev/nvme", 0) != 0) words.push_back(word);
        }
    }
    return words;
}

// A terminal's `df -h`: the "G" of the sizes and the "1" of the device names are drawn
// alike in every cell they stand in, and most of them are read right; read alone, some
// come back as "7.86", "2586" or "/dev/sdbl".
TEST(TwinCellsReading, AGlyphMisreadIsReadAsItsTwinsAre) {
    TesseractRecognizer recognizer;
    const std::vector<std::string> listing{"$ df -h",
                                           "Filesystem      Size  Used Avail Use% Mounted on",
                                           "udev            7.8G     0  7.8G   0% /dev",
                                           "tmpfs           1.6G  2.1M  1.6G   1% /run",
                                           "/dev/nvme0n1p2  468G  187G  258G  43% /",
                                           "tmpfs           7.8G   84M  7.7G   2% /dev/shm",
                                           "/dev/nvme0n1p1  511M  5.9M  506M   2% /boot/efi",
                                           "/dev/sdb1       1.8T  1.2T  611G  67% /media/backup"};
    const auto dejaVu = corvane::test::dejaVuSansMono();
    const auto liberation = monospaceFont(dejaVu, "liberation2/LiberationMono-Regular.ttf");
    const auto hack = monospaceFont(dejaVu, "hack/Hack-Regular.ttf");
    struct Case {
        std::filesystem::path font;
        int size;
        bool dark;
    };
    const std::vector<Case> cases{{dejaVu, 14, false}, {dejaVu, 15, true}, {liberation, 13, false}, {hack, 15, false}};
    for (const auto& [font, size, dark] : cases) {
        SCOPED_TRACE(font.filename().string() + " " + std::to_string(size) + (dark ? " px dark" : " px"));
        const auto image = screenText(listing, size, dark, font);
        const auto read = lineTexts(recognizer.recognize(image.png, english(), {}));
        EXPECT_THAT(wordsBesideDevices(read), ElementsAreArray(wordsBesideDevices(listing)))
            << ::testing::PrintToString(read);
    }
}

}  // namespace
}  // namespace platform::vision
