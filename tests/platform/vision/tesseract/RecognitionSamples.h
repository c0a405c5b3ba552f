#pragma once

#include "platform/vision/RecognitionConfiguration.h"
#include "platform/vision/RecognizedTextObservation.h"
#include "tests/support/screentext/ScreenTextImage.h"

#include <string>
#include <vector>

namespace platform::vision::samples {

// Screen text the recognition tests read: lines that Tesseract reads exactly once the
// image is prepared, at every size and theme the tests draw them in.
inline const std::vector<std::string> kScreenLines{
    "The quick brown fox jumps over the lazy dog.",
    "Settings saved. Restart the application to apply changes.",
};

// A reading of English text, everything else as a request leaves it.
inline RecognitionConfiguration english() {
    RecognitionConfiguration configuration;
    configuration.languages = {"en-US"};
    return configuration;
}

inline corvane::test::ScreenTextImage screenText(
    const std::vector<std::string>& lines, int pixelSize, bool dark,
    const std::filesystem::path& font = corvane::test::dejaVuSans()) {
    corvane::test::ScreenTextStyle style;
    style.font = font;
    style.pixelSize = pixelSize;
    if (dark) {
        style.foreground = 0xd4d4d4;
        style.background = 0x1e1e1e;
    }
    return corvane::test::renderScreenText(lines, style);
}

inline std::vector<std::string> lineTexts(const std::vector<RecognizedTextObservation>& observations) {
    std::vector<std::string> texts;
    for (const auto& observation : observations) {
        texts.push_back(observation.candidates.empty() ? std::string() : observation.candidates.front().string);
    }
    return texts;
}

}  // namespace platform::vision::samples
