/*
 * Checks a table of text lines against the pass that removes spaces wrongly put between words.
 * Each case builds its line from horizontal extents, runs the pass on it, then compares both the
 * reported change and the joined text.
 */
#include "platform/vision/tesseract/detail/WordGaps.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace platform::vision {
namespace {

// Words of one 20 px line, each given by its text, where it starts and where it ends.
struct Word {
    std::string text;
    int left;
    int right;
};

std::vector<LineWord> lineOf(const std::vector<Word>& words) {
    std::vector<LineWord> line;
    // Top and bottom are the same for every word, so only the horizontal gaps tell the cases
    // apart.
    for (const auto& [text, left, right] : words) line.push_back({text, {left, 10, right, 30}});
    return line;
}

TEST(WordGaps, OnlyASpaceBetweenOverlappingBoxesIsTakenBack) {
    struct Case {
        const char* name;
        std::vector<Word> words;
        std::string text;
        bool changed;
    };
    // A gap is the next word's left minus this word's right. In the first case the semicolon gives
    // 146 - 152 = -6 among gaps of 11, and its space goes; "and" and "a" give 100 - 100 = 0, and
    // theirs stays.
    const std::vector<Case> cases{
        {"a monospace semicolon after a quote",
         {{"const", 0, 45}, {"url", 56, 83}, {"=", 94, 101}, {"'api'", 112, 152}, {";", 146, 152}},
         "const url = 'api';",
         true},
        {"a terminal's row keeps its single spaces beside the wide ones",
         {{"root", 0, 36},
          {"1", 80, 87},
          {"0.0", 98, 124},
          {"0.1", 154, 180},
          {"168000", 230, 284},
          {"?", 295, 302},
          {"Ss", 330, 348}},
         "root 1 0.0 0.1 168000 ? Ss",
         false},
        {"a slanted stroke leaning back over a space",
         {{"ls", 0, 18}, {"-l", 30, 48}, {"/usr", 54, 90}, {"|", 101, 103}, {"head", 114, 150}},
         "ls -l /usr | head",
         false},
        {"boxes that touch across a space",
         {{"a", 0, 8}, {"comma", 20, 60}, {"and", 72, 100}, {"a", 100, 108}},
         "a comma and a",
         false},
        {"a line with too few spaces to measure", {{"print", 0, 45}, {"(x);", 50, 80}}, "print (x);", false},
        {"gaps all alike stay spaces",
         {{"a", 0, 8}, {"b", 14, 22}, {"c", 28, 36}, {"d", 42, 50}},
         "a b c d",
         false},
    };
    for (const auto& [name, words, text, changed] : cases) {
        SCOPED_TRACE(name);
        auto line = lineOf(words);
        // Must run before the join, as it edits the line in place.
        EXPECT_EQ(dropNarrowSpaces(line), changed);
        EXPECT_EQ(joinedWords(line), text);
    }
}

}  // namespace
}  // namespace platform::vision
