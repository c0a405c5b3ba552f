#include "platform/vision/tesseract/TesseractImageAnalyzer.h"

#include "platform/foundation/CancellationError.h"
#include "platform/vision/tesseract/EnginePool.h"
#include "platform/vision/tesseract/TessdataFolder.h"
#include "platform/vision/tesseract/TesseractRecognizer.h"
#include "tests/platform/vision/tesseract/RecognitionSamples.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>

namespace platform::vision {
namespace {

using ::testing::ElementsAre;

// Tesseract's Chinese model puts spaces between some characters; a reader does not see them.
std::string withoutSpaces(std::string text) {
    std::erase(text, ' ');
    return text;
}

TEST(TesseractImageAnalyzer, ReadsAChineseLineWithEnglishInIt) {
    auto pool = makeEnginePool();
    TesseractImageAnalyzer analyzer(pool);
    const auto image = samples::screenText({"欢迎使用文字识别", "设置已保存 Corvane 2.0"}, 20, false,
                                           corvane::test::wenQuanYiMicroHei());
    EXPECT_EQ(withoutSpaces(analyzer.analyze(image.png, {"zh-Hans", "en-US"}, {})),
              "欢迎使用文字识别\n设置已保存Corvane2.0");
    EXPECT_EQ(pool->loadCount(), 1U);
    EXPECT_EQ(analyzer.analyze(corvane::test::plainImage(200, 50, 0xffffff), {"zh-Hans"}, {}), "");

    std::stop_source stop;
    stop.request_stop();
    EXPECT_THROW(analyzer.analyze(image.png, {"zh-Hans"}, stop.get_token()), CancellationError);
}

TEST(TesseractImageAnalyzer, OffersEnglishChineseJapaneseAndKoreanWhenInstalled) {
    const TesseractImageAnalyzer analyzer;
    const auto supported = analyzer.supportedTextRecognitionLanguages();
    std::vector<std::string> expected;
    for (const auto& language : installedLanguages(tessdataFolder())) {
        if (language.identifier == "en-US" || readsEastAsianScript(language)) expected.push_back(language.identifier);
    }
    EXPECT_EQ(supported, expected);
    EXPECT_THAT(supported, ::testing::Contains("zh-Hans"));
}

TEST(TesseractImageAnalyzer, ReadsWithTheFirstLocaleItSupportsOrElseAnEastAsianModel) {
    const TesseractImageAnalyzer analyzer;
    EXPECT_THAT(analyzer.modelsForLocales({"ja-JP", "en-US"}), ElementsAre("jpn", "eng"));
    EXPECT_THAT(analyzer.modelsForLocales({"fr-FR", "ko-KR"}), ElementsAre("kor", "eng"));
    EXPECT_THAT(analyzer.modelsForLocales({"en-GB"}), ElementsAre("eng"));
    EXPECT_THAT(analyzer.modelsForLocales({}), ElementsAre("chi_sim", "eng"));
    EXPECT_THAT(analyzer.modelsForLocales({"fr-FR"}), ElementsAre("chi_sim", "eng"));
}

}  // namespace
}  // namespace platform::vision
