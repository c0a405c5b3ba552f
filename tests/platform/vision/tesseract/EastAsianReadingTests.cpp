#include "platform/vision/tesseract/TesseractImageAnalyzer.h"
#include "platform/vision/tesseract/TesseractRecognizer.h"
#include "platform/vision/tesseract/detail/EnginePool.h"
#include "tests/platform/vision/tesseract/RecognitionSamples.h"
#include "tests/support/CaseName.h"

#include <gtest/gtest.h>

#include <string>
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

}  // namespace
}  // namespace platform::vision
