/*
 * Builds windows of labels in four East Asian writings, plus one English window per writing, and
 * captures them one after another. The texts, fonts and variants are tables;
 * capturedEastAsianScreens() crosses them, and each combination yields one screen whose name is
 * put together from the same table entries. The theme travels through the application's palette,
 * which is process-wide, so it is set before each capture and the last one stays in force
 * afterwards.
 */
#include "EastAsianScreens.h"

#include "ScreenPalettes.h"
#include "WidgetCapture.h"

#include <QtWidgets/QApplication>

#include <string>

namespace corvane::bench {
namespace {

// One language with its texts and the fonts that draw them. The strings are UTF-8 and serve as
// both the labels shown and the lines expected.
struct Writing {
    const char* word;  // the first word of the screen's name
    std::vector<std::string> lines;
    std::vector<std::string> paragraph;
    std::vector<std::pair<const char*, const char*>> fonts;  // family, word in the name
};

// The table is built on the first call and kept for the life of the process. A line added here is
// both drawn and expected, so it needs characters that each listed font has.
const std::vector<Writing>& writings() {
    static const std::vector<Writing> all{
        {"hans",
         {"欢迎使用文字识别，今天天气很好。", "设置已保存，请重新启动应用程序。"},
         {"屏幕上的文字可以直接复制到剪贴板，", "无需手动输入。选择一个区域后，程序", "会识别其中的文字并保存结果。如果没", "有找到文字，会显示一条提示信息。",
          "您可以在设置中更改识别语言。"},
         {{"WenQuanYi Micro Hei", "wqy"}, {"Noto Sans CJK SC", "noto"}}},
        {"hant",
         {"歡迎使用文字識別，今天天氣很好。", "設定已儲存，請重新啟動應用程式。"},
         {"螢幕上的文字可以直接複製到剪貼簿，", "無需手動輸入。選擇一個區域後，程式", "會識別其中的文字並儲存結果。如果沒", "有找到文字，會顯示一條提示訊息。",
          "您可以在設定中變更識別語言。"},
         {{"WenQuanYi Micro Hei", "wqy"}, {"Noto Sans CJK TC", "noto"}}},
        {"ja",
         {"東京都の天気は晴れです。", "設定を保存しました。再起動してください。"},
         {"画面上の文字をそのままクリップボードに", "コピーできます。範囲を選択すると、その", "中の文字を読み取って結果を保存します。", "文字が見つからない場合は、お知らせを",
          "表示します。言語は設定で変更できます。"},
         {{"WenQuanYi Micro Hei", "wqy"}, {"Noto Sans CJK JP", "noto"}}},
        {"ko",
         {"오늘 날씨가 좋습니다", "한국어 문장을 읽습니다"},
         {"화면의 글자를 그대로 클립보드에 복사할 수", "있습니다. 영역을 선택하면 그 안의 글자를", "읽어서 결과를 저장합니다. 글자를 찾지", "못하면 알림을 표시합니다. 인식 언어는",
          "설정에서 바꿀 수 있습니다."},
         {{"WenQuanYi Micro Hei", "wqy"}, {"Noto Sans CJK KR", "noto"}, {"NanumGothic", "nanum"}}},
    };
    return all;
}

// Per font: the lines large and small and the paragraph at two sizes, in both themes.
struct Variant {
    bool paragraph;
    ScreenTheme theme;
    int pixelSize;
};

// 22 pt and 24 pt are 29 and 32 px on a 96 dpi screen.
const std::vector<Variant> kVariants{
    {false, ScreenTheme::light, 29}, {false, ScreenTheme::dark, 32}, {false, ScreenTheme::dark, 14},
    {true, ScreenTheme::light, 16},  {true, ScreenTheme::dark, 13},
};

// An English window captured with the language chosen: the words, their punctuation and
// dashes read as they are with English chosen.
const std::vector<std::string> kEnglishWindow{"Settings were saved. Restart the app to use them.",
                                              "Don't close this window: it's still syncing…",
                                              "Before it worked, I tried the \"Safe mode\" option;",
                                              "then I removed the cache folder — and it worked."};

// The English window varies only in font, theme and size, so this has no paragraph flag as Variant
// does.
struct EnglishVariant {
    const char* family;
    const char* fontWord;
    ScreenTheme theme;
    int pixelSize;
};

const std::vector<EnglishVariant> kEnglishVariants{{"DejaVu Sans", "dejavu", ScreenTheme::light, 15},
                                                   {"Noto Sans", "noto", ScreenTheme::dark, 14}};

}  // namespace

// With five variants per font and two English windows per writing, hans, hant and ja give 2 x 5 +
// 2 = 12 screens each and ko, with three fonts, 3 x 5 + 2 = 17: 53 in all.
std::vector<CapturedScreen> capturedEastAsianScreens() {
    std::vector<CapturedScreen> screens;
    for (const auto& writing : writings()) {
        for (const auto& [family, fontWord] : writing.fonts) {
            for (const auto& variant : kVariants) {
                // Must come before the labels are made and captured, or they would show the
                // previous variant's colours.
                QApplication::setPalette(fusionPalette(variant.theme));
                QFont font(QString::fromUtf8(family));
                font.setPixelSize(variant.pixelSize);
                // Font word, kind, theme and size all go into the name because it becomes the file
                // name: two variants alike in all of them would overwrite each other.
                const std::string name = std::string(writing.word) + "-" + fontWord + "-" +
                                         (variant.paragraph ? "paragraph" : "lines") + "-" +
                                         themeName(variant.theme) + "-" + std::to_string(variant.pixelSize) + "px";
                screens.push_back(capturedLabels(name, font, variant.paragraph ? writing.paragraph : writing.lines));
            }
        }
        // Runs once per writing, outside the font loop. The pictures show the same text each time;
        // only the first word of the name differs, as in hans-english-dejavu-light-15px and
        // ko-english-dejavu-light-15px.
        for (const auto& variant : kEnglishVariants) {
            QApplication::setPalette(fusionPalette(variant.theme));
            QFont font(QString::fromUtf8(variant.family));
            font.setPixelSize(variant.pixelSize);
            const std::string name = std::string(writing.word) + "-english-" + variant.fontWord + "-" +
                                     themeName(variant.theme) + "-" + std::to_string(variant.pixelSize) + "px";
            screens.push_back(capturedLabels(name, font, kEnglishWindow));
        }
    }
    return screens;
}

}  // namespace corvane::bench
