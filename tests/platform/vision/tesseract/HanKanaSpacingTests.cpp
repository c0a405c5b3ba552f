/*
 * Runs a table of lines through withoutSpacesBetweenHanAndKana and compares the results with the
 * expected text. Spaces go where both neighbours are Han, kana, bopomofo or full-width
 * punctuation; one such neighbour is not enough, as 國 before 국 shows.
 */
#include "platform/vision/tesseract/detail/HanKanaSpacing.h"

#include "tests/support/CaseName.h"

#include <gtest/gtest.h>

namespace platform::vision {
namespace {

struct SpacingCase {
    const char* name;
    std::string engineLine;
    // Equals engineLine in the cases where nothing may be removed.
    std::string written;
};

class HanKanaSpacing : public ::testing::TestWithParam<SpacingCase> {};

TEST_P(HanKanaSpacing, DropsOnlyTheSpacesBetweenTwoHanOrKanaCharacters) {
    EXPECT_EQ(withoutSpacesBetweenHanAndKana(GetParam().engineLine), GetParam().written);
}

// A run of spaces goes as a whole: both between 用 and 文 vanish, while the two in the English line
// stay. The ideographic space and the tab are kept even between Han characters. \xff cannot occur
// in UTF-8, and that line must come back unchanged.
INSTANTIATE_TEST_SUITE_P(
    Lines, HanKanaSpacing,
    ::testing::Values(
        SpacingCase{"Japanese", "日 本 語 の テキ スト で す", "日本語のテキストです"},
        SpacingCase{"LongVowelMarkAndIterationMark", "コ ー ヒ ー を 時 々 飲 む", "コーヒーを時々飲む"},
        SpacingCase{"IdeographicPunctuation", "は い 、 そう で す 。 「 本 」", "はい、そうです。「本」"},
        SpacingCase{"FullWidthPunctuation", "你 好 ， 世 界 ！ （ 一 ）", "你好，世界！（一）"},
        SpacingCase{"SimplifiedChinese", "欢 迎 使 用  文 字 识 别", "欢迎使用文字识别"},
        SpacingCase{"TraditionalChinese", "歡 迎 使 用 文 字 識 別", "歡迎使用文字識別"},
        SpacingCase{"Bopomofo", "ㄅ ㄆ ㄇ", "ㄅㄆㄇ"},
        SpacingCase{"LatinWordsAndDigitsKeepTheirSpaces", "设 置 已 保 存 Corvane 2.0 版 本", "设置已保存 Corvane 2.0 版本"},
        SpacingCase{"KoreanWordSpacesStay", "한국어 텍스트 인식", "한국어 텍스트 인식"},
        SpacingCase{"HangulBesideHanKeepsItsSpace", "大韓民國 국민", "大韓民國 국민"},
        SpacingCase{"SpacesAtTheEndsStay", " 日 本 ", " 日本 "},
        SpacingCase{"OtherWhiteSpaceStays", "日\u3000本\t語", "日\u3000本\t語"},
        SpacingCase{"EnglishAlone", "The quick  brown fox", "The quick  brown fox"},
        SpacingCase{"Empty", "", ""},
        SpacingCase{"NotUtf8IsLeftAlone", std::string("日 \xff 本"), std::string("日 \xff 本")}),
    corvane::test::CaseName());

}  // namespace
}  // namespace platform::vision
