/*
 * Turns small pages of text fragments, each a box with its recognized text, into two texts and
 * compares both: one that keeps the line breaks and one joined into running prose. A table of
 * layouts goes through TextAnalyzer and makeTexts and covers spacing, hyphens, rows, paragraph
 * gaps and scripts. Separate tests look at the stages in between: the observations in reading
 * order, the text lines merged from them, and the extents of rows and block. The last two tests
 * use a page on which the comparator goes round in a circle, so the order depends on how many
 * fragments there are.
 */
#include "Corvane/pipeline/layout/TextAnalyzer.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>
#include <vector>

namespace corvane::pipeline {
namespace {

// An ordering comparison with this value is false, so code that sorts or measures boxes must give
// a sensible result when such a test fails in both directions.
constexpr double nan = std::numeric_limits<double>::quiet_NaN();

// A fragment with its top-left corner at (x, top) in a page whose y grows upwards.
TextAnalyzerObservation fragment(std::string text, double top, double height = 0.05, double x = 0.1,
                                 double width = 0.8) {
    // The box stores its bottom edge, so the height comes off the top: top 0.8 with the default
    // height 0.05 gives a bottom of 0.75. A NaN height makes the bottom NaN too.
    return {{x, top - height, width, height}, std::move(text)};
}

// The name becomes part of the test's name, so it must be unique in the table and hold only
// characters that GoogleTest accepts there: letters, digits and underscores.
struct LayoutCase {
    const char* name;
    std::vector<TextAnalyzerObservation> fragments;
    // Fragments on one row share a line, and an empty line marks a paragraph gap. A hyphen at the
    // end of a line stays, while one between two fragments of a row is dropped.
    std::string withLineBreaks;
    // Wrapped lines are joined by a space, by nothing between Chinese or Japanese, or by dropping
    // the hyphen of a split word. A line break stays only where the next line is taken to start
    // afresh.
    std::string joined;
};

// GoogleTest finds this by argument-dependent lookup and prints the name for a failing case;
// without it the struct would be dumped as raw bytes.
void PrintTo(const LayoutCase& c, std::ostream* os) { *os << c.name; }

class TextLayout : public ::testing::TestWithParam<LayoutCase> {};

TEST_P(TextLayout, WritesBothTexts) {
    const auto& c = GetParam();
    const auto texts = TextAnalyzer(c.fragments).makeTexts();
    EXPECT_EQ(texts.withLineBreaks, c.withLineBreaks);
    EXPECT_EQ(texts.joined, c.joined);
}

// A gap is the upper line's bottom minus the lower line's top. "Sentence." ends at 0.80, so tops
// of 0.78, 0.765 and 0.75 give gaps of 0.02, 0.035 and 0.05: the first two run on in the joined
// text, the third breaks. A gap of 0.25 also puts an empty line into the line-break text. With the
// 0.02 gap, an upper line only 0.5 wide breaks after its full stop. The combining-mark stop and
// emoji cases reuse that layout, so they would break as well if their endings counted as the end
// of a sentence.
INSTANTIATE_TEST_SUITE_P(
    Fragments, TextLayout,
    ::testing::Values(
        LayoutCase{"NoFragments", {}, "", ""},
        LayoutCase{"SingleHyphenatedWordKeepsItsHyphen", {fragment("exam-", 0.8)}, "exam-", "exam-"},
        LayoutCase{"TwoTrailingSpacesBecomeOne", {fragment("end  ", 0.8)}, "end ", "end "},
        LayoutCase{"ThreeSpacesBecomeTwo", {fragment("a   b", 0.8)}, "a  b", "a  b"},
        LayoutCase{"FourSpacesBecomeTwo", {fragment("a    b", 0.8)}, "a  b", "a  b"},
        LayoutCase{"HyphenatedAcrossLines",
                   {fragment("exam-", 0.8), fragment("ple", 0.74)},
                   "exam-\nple",
                   "example"},
        LayoutCase{"HyphenatedWithinARow",
                   {fragment("foo-", 0.5, 0.05, 0.1, 0.2), fragment("bar", 0.5, 0.05, 0.35, 0.2)},
                   "foobar",
                   "foobar"},
        LayoutCase{"HyphenAndSpaceWithinARow",
                   {fragment("foo- ", 0.5, 0.05, 0.1, 0.2), fragment("bar", 0.5, 0.05, 0.35, 0.2)},
                   "foo bar",
                   "foo bar"},
        LayoutCase{"RowIsReadLeftToRightWhateverTheInputOrder",
                   {fragment("Right", 0.57, 0.05, 0.5, 0.3), fragment("Left", 0.55, 0.05, 0.1, 0.3)},
                   "Left Right",
                   "Left Right"},
        LayoutCase{"HigherFragmentComesFirstEvenBeforeATallerOne",
                   {fragment("Tall", 0.8, 0.6, 0.1, 0.3), fragment("High", 0.9, 0.05, 0.5, 0.3)},
                   "High\nTall",
                   "High\nTall"},
        LayoutCase{"ParagraphGapAfterASentence",
                   {fragment("Second line", 0.55), fragment("First line.", 0.85)},
                   "First line.\n\nSecond line",
                   "First line.\nSecond line"},
        LayoutCase{"ParagraphGapOnlyInTheLineBreakText",
                   {fragment("first", 0.85), fragment("second", 0.55)},
                   "first\n\nsecond",
                   "first second"},
        // The contained line is not on the row of the fragment before it, but lies inside
        // the box of the merged line: it runs on, whatever its height.
        LayoutCase{"ContainedLineRunsOn",
                   {fragment("Alpha", 0.8, 0.3, 0.1, 0.3), fragment("Beta.", 0.7, 0.1, 0.5, 0.3),
                    fragment("Inner", 0.56, 0.04, 0.6, 0.1)},
                   "Alpha Beta.\nInner",
                   "Alpha Beta. Inner"},
        LayoutCase{"CloseAfterASentenceRunsOn",
                   {fragment("Sentence.", 0.85), fragment("Next", 0.78)},
                   "Sentence.\nNext",
                   "Sentence. Next"},
        LayoutCase{"FarAfterASentenceBreaks",
                   {fragment("Sentence.", 0.85), fragment("Next", 0.75)},
                   "Sentence.\nNext",
                   "Sentence.\nNext"},
        LayoutCase{"BetweenTheThresholdsRunsOn",
                   {fragment("Sentence.", 0.85), fragment("Next", 0.765)},
                   "Sentence.\nNext",
                   "Sentence. Next"},
        LayoutCase{"IndentedSentenceBreaks",
                   {fragment("Short.", 0.85, 0.05, 0.1, 0.5), fragment("Next", 0.78)},
                   "Short.\nNext",
                   "Short.\nNext"},
        LayoutCase{"ZeroHeightAfterAVisibleLineBreaks",
                   {fragment("Top", 0.85), fragment("Bottom", 0.75, 0.0)},
                   "Top\nBottom",
                   "Top\nBottom"},
        LayoutCase{"ZeroHeightAfterAVisibleLineRunsOnWhenLowercase",
                   {fragment("Top", 0.85), fragment("bottom", 0.75, 0.0)},
                   "Top\nbottom",
                   "Top bottom"},
        LayoutCase{"TwoZeroHeightsBreakAndOpenAParagraph",
                   {fragment("Top", 0.8, 0.0), fragment("Next", 0.7, 0.0)},
                   "Top\n\nNext",
                   "Top\nNext"},
        LayoutCase{"NaNHeightBreaksAndOpensAParagraph",
                   {fragment("Top", 0.85), fragment("Next", 0.75, nan)},
                   "Top\n\nNext",
                   "Top\nNext"},
        LayoutCase{"HyphenCarryingACombiningMarkIsNoHyphen",
                   {fragment("exam-\xCC\x81", 0.8), fragment("ple", 0.74)},
                   "exam-\xCC\x81\nple",
                   "exam-\xCC\x81 ple"},
        LayoutCase{"HyphenAfterAnEmojiIsRepaired",
                   {fragment("\xF0\x9F\x91\x8D\xF0\x9F\x8F\xBD-", 0.8), fragment("ok", 0.74)},
                   "\xF0\x9F\x91\x8D\xF0\x9F\x8F\xBD-\nok",
                   "\xF0\x9F\x91\x8D\xF0\x9F\x8F\xBDok"},
        LayoutCase{"StopCarryingACombiningMarkEndsNoSentence",
                   {fragment("Done.\xCC\x81", 0.85, 0.05, 0.1, 0.5), fragment("Next", 0.78)},
                   "Done.\xCC\x81\nNext",
                   "Done.\xCC\x81 Next"},
        LayoutCase{"EmojiAtALineEndEndsNoSentence",
                   {fragment("Great \xF0\x9F\x91\x8D", 0.85, 0.05, 0.1, 0.5), fragment("Next", 0.78)},
                   "Great \xF0\x9F\x91\x8D\nNext",
                   "Great \xF0\x9F\x91\x8D Next"},
        // Capitals with no lowercase form start a sentence as any capital does.
        LayoutCase{"DoubleStruckCapitalStartsANewLine",
                   {fragment("Sentence.", 0.85), fragment("\xE2\x84\x82 is a field", 0.75)},
                   "Sentence.\n\xE2\x84\x82 is a field",
                   "Sentence.\n\xE2\x84\x82 is a field"},
        LayoutCase{"MathematicalBoldCapitalStartsANewLine",
                   {fragment("Sentence.", 0.85), fragment("\xF0\x9D\x90\x80 holds", 0.75)},
                   "Sentence.\n\xF0\x9D\x90\x80 holds",
                   "Sentence.\n\xF0\x9D\x90\x80 holds"},
        LayoutCase{"DecomposedLowercaseStartRunsOn",
                   {fragment("Top", 0.85), fragment("e\xCC\x81tude", 0.75, 0.0)},
                   "Top\ne\xCC\x81tude",
                   "Top e\xCC\x81tude"},
        // Chinese and Japanese run on across a wrapped line without a space; a line that
        // ends or begins in Latin letters, digits or Hangul keeps it.
        LayoutCase{"WrappedChineseRunsOnWithoutASpace",
                   {fragment("螢幕上的文字可以直接複製到剪貼簿，", 0.85), fragment("無需手動輸入。", 0.78)},
                   "螢幕上的文字可以直接複製到剪貼簿，\n無需手動輸入。",
                   "螢幕上的文字可以直接複製到剪貼簿，無需手動輸入。"},
        LayoutCase{"WrappedJapaneseRunsOnWithoutASpace",
                   {fragment("東京都の天気は", 0.85), fragment("晴れです。", 0.78)},
                   "東京都の天気は\n晴れです。",
                   "東京都の天気は晴れです。"},
        LayoutCase{"ChineseBeforeLatinKeepsTheSpace",
                   {fragment("请安装", 0.85), fragment("Corvane 2.0", 0.78)},
                   "请安装\nCorvane 2.0",
                   "请安装 Corvane 2.0"},
        LayoutCase{"DigitBeforeChineseKeepsTheSpace",
                   {fragment("版本 2", 0.85), fragment("已保存", 0.78)},
                   "版本 2\n已保存",
                   "版本 2 已保存"},
        LayoutCase{"WrappedKoreanKeepsTheSpace",
                   {fragment("클립보드에 복사할 수", 0.85), fragment("있습니다.", 0.78)},
                   "클립보드에 복사할 수\n있습니다.",
                   "클립보드에 복사할 수 있습니다."}),
    [](const auto& testCase) { return std::string(testCase.param.name); });

// The fragments come in lower one first, so index 0 holding "first" shows that the analyzer sorts
// them. Observations keep the raw text, including both trailing spaces; clean-up applies to the
// text lines alone.
TEST(TextAnalyzer, KeepsTheRecognizedTextsOfItsObservations) {
    const TextAnalyzer analyzer({fragment("second-", 0.5), fragment("first  ", 0.8)});
    ASSERT_EQ(analyzer.observations().size(), 2u);
    EXPECT_EQ(analyzer.observations()[0].text, "first  ");
    EXPECT_EQ(analyzer.observations()[1].text, "second-");
    // The size is asserted before the indexing below, which would otherwise read past the end if
    // the lines had been merged.
    ASSERT_EQ(analyzer.textBlock().textLines.size(), 2u);
    EXPECT_EQ(analyzer.textBlock().textLines[0].text, "first ");
    // The final hyphen is replaced by a marker that tells the later joining step about a split
    // word. It belongs to this intermediate form: the texts expected from makeTexts in the table
    // hold a hyphen or nothing in its place.
    EXPECT_EQ(analyzer.textBlock().textLines[1].text, "second$#CLEAN_AFTER$#");
}

TEST(TextAnalyzer, MergedRowSpansItsFragmentsAndTheBlockSpansItsLines) {
    // "a" covers x 0.2 to 0.3 and y 0.5 to 0.6, "b" covers x 0.5 to 0.7 and y 0.52 to 0.62, so
    // they overlap in height and form one row whose box is the union of the two. "c" lies at y
    // 0.25 to 0.3, a line of its own that only lowers the block's minimum y.
    const TextAnalyzer analyzer({fragment("a", 0.6, 0.1, 0.2, 0.1), fragment("b", 0.62, 0.1, 0.5, 0.2),
                                 fragment("c", 0.3, 0.05, 0.4, 0.1)});
    const auto& block = analyzer.textBlock();
    ASSERT_EQ(block.textLines.size(), 2u);
    const Rect& row = block.textLines[0].boundingBox;
    EXPECT_DOUBLE_EQ(minX(row), 0.2);
    EXPECT_DOUBLE_EQ(maxX(row), 0.7);
    EXPECT_DOUBLE_EQ(minY(row), 0.5);
    EXPECT_DOUBLE_EQ(maxY(row), 0.62);
    EXPECT_DOUBLE_EQ(block.minX, 0.2);
    EXPECT_DOUBLE_EQ(block.maxX, 0.7);
    EXPECT_DOUBLE_EQ(block.minY, 0.25);
    EXPECT_DOUBLE_EQ(block.maxY, 0.62);
}

// The extents must come from "a" alone. A minimum or maximum that let a NaN through would spoil
// the whole block, whichever fragment was visited first.
TEST(TextAnalyzer, NaNCoordinatesLeaveTheBlockExtentsAlone) {
    const TextAnalyzer analyzer({fragment("a", 0.6, 0.1, 0.2, 0.1), {{nan, nan, nan, nan}, "b"}});
    const auto& block = analyzer.textBlock();
    EXPECT_DOUBLE_EQ(block.minX, 0.2);
    EXPECT_DOUBLE_EQ(block.maxX, 0.3);
    EXPECT_DOUBLE_EQ(block.minY, 0.5);
    EXPECT_DOUBLE_EQ(block.maxY, 0.6);
    EXPECT_NO_THROW(analyzer.makeTexts());
}

TEST(TextAnalyzer, MadeFromRecognizedLines) {
    // A line names its text before its box, the reverse of an observation. The lower line is
    // listed first, so the expected texts also prove that this way in sorts by position.
    const std::vector<TextRecognitionRecovery::Line> lines{{"ple", {0.1, 0.69, 0.8, 0.05}}, {"exam-", {0.1, 0.75, 0.8, 0.05}}};
    EXPECT_EQ(TextAnalyzer::fromLines(lines).makeTexts(), (TextAnalyzer::Texts{"exam-\nple", "example"}));
}

// Three fragments whose order the reading-order comparator cannot settle: a tall one, a
// short one that starts higher, and one higher still whose extent reaches the tall one's
// middle. Fillers below them make up the count.
std::vector<TextAnalyzerObservation> ambiguousPage(int fragments) {
    // "tall" spans y 0.5 to 0.9 with its middle at 0.7, "short" 0.55 to 0.6 and "high" 0.65 to
    // 0.75. "high" covers 0.7 and so does not go before "tall", yet it goes before "short", and
    // "short" goes before "tall": a circle.
    std::vector<TextAnalyzerObservation> page{
        {{0.01, 0.5, 0.05, 0.4}, "tall"},
        {{0.02, 0.55, 0.05, 0.05}, "short"},
        {{0.03, 0.65, 0.05, 0.1}, "high"},
    };
    // Fillers step down by 0.007 and are 0.005 high, so neighbours never overlap and their order
    // is beyond doubt. The first one's top is 0.495, just under the bottom of "tall".
    for (int i = 0; page.size() < static_cast<std::size_t>(fragments); ++i) {
        page.push_back({{0.1 + i * 0.001, 0.49 - i * 0.007, 0.5, 0.005}, "f" + std::to_string(i)});
    }
    return page;
}

std::vector<std::string> readingOrder(const TextAnalyzer& analyzer, std::size_t count) {
    std::vector<std::string> texts;
    // Indexing is unchecked, so count must not exceed the number of observations.
    for (std::size_t i = 0; i < count; ++i) texts.push_back(analyzer.observations()[i].text);
    return texts;
}

TEST(TextAnalyzer, SixtyThreeFragmentsAreOrderedByInsertion) {
    const TextAnalyzer analyzer(ambiguousPage(63));
    // Below 64 items each fragment moves left until it meets one it does not precede. "short"
    // passes "tall"; "high" then meets "tall" first and stops there, without being compared with
    // "short".
    EXPECT_EQ(readingOrder(analyzer, 4), (std::vector<std::string>{"short", "tall", "high", "f0"}));
}

TEST(TextAnalyzer, SixtyFourFragmentsAreOrderedByRunsAndMerges) {
    // One fragment more switches the sort to runs, which compare neighbours only: "short" goes
    // before "tall" and "high" before "short", while "f0" does not go before "high" and ends the
    // run.
    const TextAnalyzer analyzer(ambiguousPage(64));
    // The three form a descending run, which is reversed as a whole.
    EXPECT_EQ(readingOrder(analyzer, 4), (std::vector<std::string>{"high", "short", "tall", "f0"}));
    // Three of the 64 are the special fragments, which leaves 61 fillers, f0 to f60.
    EXPECT_EQ(analyzer.observations().back().text, "f60");
}

}  // namespace
}  // namespace corvane::pipeline
