#include "platform/vision/tesseract/TesseractImageAnalyzer.h"
#include "platform/vision/tesseract/TesseractRecognizer.h"
#include "platform/vision/tesseract/detail/EnginePool.h"
#include "tests/platform/vision/tesseract/RecognitionSamples.h"
#include "tests/support/CaseName.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <chrono>
#include <iterator>
#include <sstream>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

namespace platform::vision {
namespace {

struct EastAsianCase {
    const char* name;
    std::vector<std::string> lines;
    std::string locale;
    int pixelSize;
    std::filesystem::path font = corvane::test::wenQuanYiMicroHei();
    bool dark = false;
};

std::string written(const std::vector<std::string>& lines) {
    std::string text;
    for (const auto& line : lines) text += (text.empty() ? "" : "\n") + line;
    return text;
}

// Chinese, Japanese and Korean lines at the sizes a window shows them, read the way an
// import (the text request) and a capture in one of these languages (the image analyzer)
// read them: both give the lines as written, Han and kana without spaces between them,
// Korean with the spaces between its words and nothing that is not on the screen.
class EastAsianReading : public ::testing::TestWithParam<EastAsianCase> {
protected:
    static void SetUpTestSuite() { pool_ = makeEnginePool(); }
    static void TearDownTestSuite() { pool_.reset(); }
    static std::shared_ptr<EnginePool> pool_;
};

std::shared_ptr<EnginePool> EastAsianReading::pool_;

TEST_P(EastAsianReading, ReadsTheLinesAsWrittenThroughBothRoutes) {
    const auto& sample = GetParam();
    const auto image = samples::screenText(sample.lines, sample.pixelSize, sample.dark, sample.font);

    TesseractRecognizer recognizer({{}, pool_, {}});
    RecognitionConfiguration configuration;
    configuration.languages = {sample.locale};
    EXPECT_EQ(samples::lineTexts(recognizer.recognize(image.png, configuration, {})), sample.lines);

    TesseractImageAnalyzer analyzer(pool_);
    EXPECT_EQ(analyzer.analyze(image.png, {sample.locale}, {}), written(sample.lines));
}

// 22 pt and 24 pt on a 96 dpi screen.
INSTANTIATE_TEST_SUITE_P(
    Languages, EastAsianReading,
    ::testing::Values(
        EastAsianCase{"TraditionalChinese", {"歡迎使用文字識別今天天氣很好。"}, "zh-Hant", 29},
        EastAsianCase{"Japanese", {"東京都の天気は晴れです。"}, "ja-JP", 29},
        EastAsianCase{"Korean", {"오늘 날씨가 좋습니다", "한국어 문장을 읽습니다"}, "ko-KR", 32},
        // Their automatic layout loses these lines, or breaks them into blocks.
        EastAsianCase{"KoreanNoto", {"오늘 날씨가 좋습니다", "한국어 문장을 읽습니다"}, "ko-KR", 29,
                      corvane::test::notoSansCjk()},
        EastAsianCase{"KoreanNanumDark", {"오늘 날씨가 좋습니다", "한국어 문장을 읽습니다"}, "ko-KR", 32,
                      corvane::test::nanumGothic(), true},
        EastAsianCase{"SimplifiedChineseNoto", {"欢迎使用文字识别今天天气很好。", "设置已保存请重新启动应用程序。"},
                      "zh-Hans", 29, corvane::test::notoSansCjk()}),
    corvane::test::CaseName());

// Words of `reading` with a Latin letter that `lines` do not hold.
std::vector<std::string> inventedLatinWords(const std::string& reading, const std::vector<std::string>& lines) {
    std::vector<std::string> invented;
    std::istringstream words(reading);
    for (std::string word; words >> word;) {
        const bool latin = std::any_of(word.begin(), word.end(), [](char c) { return std::isalpha(static_cast<unsigned char>(c)); });
        if (latin && written(lines).find(word) == std::string::npos) invented.push_back(word);
    }
    return invented;
}

// Korean paragraphs at the sizes of a window's running text, read once the pool holds idle
// engines, as every capture after the first is: no word of the English model's capitals
// where Hangul stands ("SxS" for "글자를", "AHS" for "언어를" after "OCR"), the Latin words
// among them as written, and as many lines as there are.
class KoreanParagraph : public EastAsianReading {};

TEST_P(KoreanParagraph, ReadsNoLatinWordThatIsNotThere) {
    const auto& sample = GetParam();
    const auto image = samples::screenText(sample.lines, sample.pixelSize, sample.dark, sample.font);
    TesseractRecognizer recognizer({{}, pool_, {}});
    RecognitionConfiguration configuration;
    configuration.languages = {sample.locale};
    recognizer.recognize(image.png, configuration, {});
    for (int wait = 0; wait < 100 && pool_->idleCount() < 2; ++wait) {
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    const auto lines = samples::lineTexts(recognizer.recognize(image.png, configuration, {}));
    EXPECT_EQ(lines.size(), sample.lines.size());
    EXPECT_THAT(inventedLatinWords(written(lines), sample.lines), ::testing::IsEmpty());
    TesseractImageAnalyzer analyzer(pool_);
    EXPECT_THAT(inventedLatinWords(analyzer.analyze(image.png, {sample.locale}, {}), sample.lines),
                ::testing::IsEmpty());
}

const std::vector<std::string> kKoreanParagraph{
    "화면의 글자를 그대로 클립보드에 복사할 수", "있습니다. 영역을 선택하면 그 안의 글자를",
    "읽어서 결과를 저장합니다. 글자를 찾지", "못하면 알림을 표시합니다. 인식 언어는", "설정에서 바꿀 수 있습니다."};

INSTANTIATE_TEST_SUITE_P(
    Sizes, KoreanParagraph,
    ::testing::Values(
        EastAsianCase{"NotoDark13", kKoreanParagraph, "ko-KR", 13, corvane::test::notoSansCjk(), true},
        EastAsianCase{"WenQuanYiLight16", kKoreanParagraph, "ko-KR", 16},
        EastAsianCase{"LatinAmongHangul",
                      {"Corvane 2.0을 설치했습니다. 설정에서 OCR 언어를", "Settings 메뉴의 Language 항목을 선택하세요."},
                      "ko-KR", 16, corvane::test::notoSansCjk()}),
    corvane::test::CaseName());

// Whether `text` holds a Hangul syllable, a Han character or a kana.
bool holdsEastAsianCharacters(const std::string& text) {
    static const std::vector<std::string> starts{"\xEA", "\xEB", "\xEC", "\xED", "\xE3", "\xE4", "\xE5",
                                                 "\xE6", "\xE7", "\xE8", "\xE9"};
    return std::any_of(starts.begin(), starts.end(),
                       [&text](const std::string& lead) { return text.find(lead) != std::string::npos; });
}

// A window of English text captured with Chinese, Japanese or Korean chosen as the
// recognition language: the other installed languages are still read, and the English
// words come back as English, not as the first model's characters ("난16" for "the").
class EnglishUnderAnEastAsianLanguage : public EastAsianReading {};

TEST_P(EnglishUnderAnEastAsianLanguage, ReadsTheEnglishWordsAsEnglish) {
    const auto& sample = GetParam();
    const auto image = samples::screenText(sample.lines, sample.pixelSize, sample.dark, sample.font);
    TesseractRecognizer recognizer({{}, pool_, {}});
    RecognitionConfiguration configuration;
    configuration.languages = {sample.locale};
    const auto lines = samples::lineTexts(recognizer.recognize(image.png, configuration, {}));
    EXPECT_EQ(lines.size(), sample.lines.size());
    EXPECT_FALSE(holdsEastAsianCharacters(written(lines))) << written(lines);
    TesseractImageAnalyzer analyzer(pool_);
    const auto analyzed = analyzer.analyze(image.png, {sample.locale}, {});
    EXPECT_FALSE(holdsEastAsianCharacters(analyzed)) << analyzed;
}

// The full stops, commas, colons, semicolons and apostrophes of a text, in order.
std::string punctuationOf(const std::string& text) {
    std::string marks;
    std::copy_if(text.begin(), text.end(), std::back_inserter(marks),
                 [](char mark) { return std::string_view(".,:;'").find(mark) != std::string_view::npos; });
    return marks;
}

// Punctuated as English text is read: the East Asian models' smaller enlargement cost
// English words their colons, full stops and apostrophes ("then" for "then:", "Dont").
TEST_P(EnglishUnderAnEastAsianLanguage, KeepsThePunctuationEnglishTextIsReadWith) {
    const auto& sample = GetParam();
    const auto image = samples::screenText(sample.lines, sample.pixelSize, sample.dark, sample.font);
    TesseractRecognizer recognizer({{}, pool_, {}});
    RecognitionConfiguration configuration;
    configuration.languages = {"en-US"};
    const auto english = written(samples::lineTexts(recognizer.recognize(image.png, configuration, {})));
    configuration.languages = {sample.locale};
    const auto read = written(samples::lineTexts(recognizer.recognize(image.png, configuration, {})));
    EXPECT_EQ(punctuationOf(read), punctuationOf(english)) << read;
    TesseractImageAnalyzer analyzer(pool_);
    const auto analyzed = analyzer.analyze(image.png, {sample.locale}, {});
    EXPECT_EQ(punctuationOf(analyzed), punctuationOf(analyzer.analyze(image.png, {"en-US"}, {}))) << analyzed;
}

const std::vector<std::string> kEnglishNote{
    "When you paste the collected text with Ctrl+V in", "another program, the next capture starts a new",
    "collection. Corvane sees Ctrl+V through the X", "server's XInput extension; without it, this stays",
    "off and Clear Additive Clipboard in the menu", "starts a new collection."};

// Dashes between English words: a Chinese or Japanese model reads a dash as the level
// stroke of "一" or "ー".
const std::vector<std::string> kEnglishDashes{"Saved “Quarterly report.pdf” — 3 files, 1.2 MB",
                                              "Don't close this window: it's still syncing…",
                                              "• Click \"Apply\" to keep 2 changes – or Cancel",
                                              "Build 4.13.0 (rc1) © 2026 Corvane™",
                                              "Contact \"help@example.com\" — we answer within a day"};

// Running text at 15 and 16 px, which a page read for Chinese, Japanese or Korean is not
// enlarged at.
const std::vector<std::string> kEnglishPunctuation{"Before it worked I had tried the \"Safe mode\" option, then:",
                                                   "Don't close this window: it's still syncing.",
                                                   "Restart it in a few minutes; it's done."};

INSTANTIATE_TEST_SUITE_P(
    Languages, EnglishUnderAnEastAsianLanguage,
    ::testing::Values(EastAsianCase{"ChinesePunctuation", kEnglishPunctuation, "zh-Hans", 15, corvane::test::dejaVuSans()},
                      EastAsianCase{"JapanesePunctuation", kEnglishPunctuation, "ja-JP", 15, corvane::test::dejaVuSans()},
                      EastAsianCase{"KoreanPunctuationDark", kEnglishPunctuation, "ko-KR", 15,
                                    corvane::test::dejaVuSans(), true},
                      EastAsianCase{"Korean", kEnglishNote, "ko-KR", 13, corvane::test::dejaVuSans()},
                      EastAsianCase{"JapaneseDashes", kEnglishDashes, "ja-JP", 13, corvane::test::dejaVuSans()},
                      EastAsianCase{"JapaneseDashesDark", kEnglishDashes, "ja-JP", 15, corvane::test::liberationSans(), true},
                      EastAsianCase{"ChineseDashes", kEnglishDashes, "zh-Hant", 13, corvane::test::dejaVuSans()},
                      EastAsianCase{"KoreanDark", kEnglishNote, "ko-KR", 14, corvane::test::dejaVuSans(), true},
                      EastAsianCase{"SimplifiedChinese", kEnglishNote, "zh-Hans", 13, corvane::test::dejaVuSans()},
                      EastAsianCase{"Japanese", kEnglishNote, "ja-JP", 13, corvane::test::dejaVuSans()}),
    corvane::test::CaseName());

}  // namespace
}  // namespace platform::vision
