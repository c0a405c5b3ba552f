/*
 * Draws East Asian text, reads it through the analyzer and compares the single string it returns,
 * with lines joined by newlines. Further tests check which languages it offers and which models it
 * picks for a list of locales. They read with the installed models, so Chinese, Japanese and
 * Korean ones must be there.
 */
#include "platform/vision/tesseract/TesseractImageAnalyzer.h"

#include "platform/foundation/CancellationError.h"
#include "platform/vision/tesseract/TesseractRecognizer.h"
#include "platform/vision/tesseract/detail/EnginePool.h"
#include "platform/vision/tesseract/detail/TessdataFolder.h"
#include "tests/platform/vision/tesseract/RecognitionSamples.h"
#include "tests/support/CaseName.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>

namespace platform::vision {
namespace {

using ::testing::ElementsAre;

TEST(TesseractImageAnalyzer, ReadsAChineseLineWithEnglishInIt) {
    // The test keeps its own hold on the pool to count the loads behind the analyzer.
    auto pool = makeEnginePool();
    TesseractImageAnalyzer analyzer(pool);
    const auto image = samples::screenText({"欢迎使用文字识别", "设置已保存 Corvane 2.0"}, 20, false,
                                           corvane::test::wenQuanYiMicroHei());
    EXPECT_EQ(analyzer.analyze(image.png, {"zh-Hans", "en-US"}, {}), "欢迎使用文字识别\n设置已保存 Corvane 2.0");
    EXPECT_EQ(pool->loadCount(), 1U);
    EXPECT_EQ(analyzer.analyze(corvane::test::plainImage(200, 50, 0xffffff), {"zh-Hans"}, {}), "");

    std::stop_source stop;
    // The stop is requested before the call, so the analyzer must notice it by itself and throw,
    // not return an empty string.
    stop.request_stop();
    EXPECT_THROW(analyzer.analyze(image.png, {"zh-Hans"}, stop.get_token()), CancellationError);
}

struct WritingCase {
    const char* name;
    std::vector<std::string> lines;
    std::string locale;
};

// The engine reads each Chinese or Japanese character as a word and joins words with
// spaces; the lines come back as they are written, Korean with its spaces between words.
class EastAsianLines : public ::testing::TestWithParam<WritingCase> {};

TEST_P(EastAsianLines, ComeBackAsWritten) {
    TesseractImageAnalyzer analyzer;
    const auto image = samples::screenText(GetParam().lines, 20, false, corvane::test::wenQuanYiMicroHei());
    std::string written;
    // The newline goes before each line but the first, when the string is still empty, so the text
    // ends without one, as the analyzer's does.
    for (const auto& line : GetParam().lines) written += (written.empty() ? "" : "\n") + line;
    EXPECT_EQ(analyzer.analyze(image.png, {GetParam().locale}, {}), written);
}

INSTANTIATE_TEST_SUITE_P(
    Writings, EastAsianLines,
    ::testing::Values(WritingCase{"Japanese", {"日本語のテキストです", "設定を保存しました"}, "ja-JP"},
                      WritingCase{"SimplifiedChinese", {"简体中文的文字", "设置已保存"}, "zh-Hans"},
                      WritingCase{"TraditionalChinese", {"繁體中文的文字", "設定已儲存"}, "zh-Hant"},
                      WritingCase{"Korean", {"새 문서 만들기", "파일 열기"}, "ko-KR"}),
    corvane::test::CaseName());

TEST(TesseractImageAnalyzer, OffersEnglishChineseJapaneseAndKoreanWhenInstalled) {
    const TesseractImageAnalyzer analyzer;
    const auto supported = analyzer.supportedTextRecognitionLanguages();
    std::vector<std::string> expected;
    // The expected list comes from the installed models, so the test holds where some are missing;
    // only Simplified Chinese is required.
    for (const auto& language : installedLanguages(tessdataFolder())) {
        if (language.identifier == "en-US" || readsEastAsianScript(language)) expected.push_back(language.identifier);
    }
    EXPECT_EQ(supported, expected);
    EXPECT_THAT(supported, ::testing::Contains("zh-Hans"));
}

TEST(TesseractImageAnalyzer, ReadsWithTheFirstLocaleItSupportsOrElseAnEastAsianModel) {
    const TesseractImageAnalyzer analyzer;
    EXPECT_THAT(analyzer.modelsForLocales({"ja-JP", "en-US"}), ElementsAre("jpn", "eng"));
    // French is not among the languages offered, so the choice moves on to Korean; with nothing
    // left to move on to, or an empty list, it falls back to Simplified Chinese. English joins
    // each East Asian model even when it was not requested, while English alone stays a single
    // model.
    EXPECT_THAT(analyzer.modelsForLocales({"fr-FR", "ko-KR"}), ElementsAre("kor", "eng"));
    EXPECT_THAT(analyzer.modelsForLocales({"en-GB"}), ElementsAre("eng"));
    EXPECT_THAT(analyzer.modelsForLocales({}), ElementsAre("chi_sim", "eng"));
    EXPECT_THAT(analyzer.modelsForLocales({"fr-FR"}), ElementsAre("chi_sim", "eng"));
}

}  // namespace
}  // namespace platform::vision
