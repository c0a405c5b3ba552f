/*
 * Installs the Tesseract back end as the default recognizer and analyzer, then reads one image
 * through both and checks the text and the number of engines loaded.
 */
#include "platform/vision/tesseract/TesseractBackEnd.h"

#include "platform/vision/DefaultImageAnalyzer.h"
#include "platform/vision/VNImageRequestHandler.h"
#include "tests/platform/vision/tesseract/RecognitionSamples.h"

#include <gtest/gtest.h>

namespace platform::vision {
namespace {

TEST(TesseractBackEnd, InstallingItMakesItsRecognizerTheDefaultAndSharesEnginesWithTheAnalyzer) {
    // Both guards are declared before the installation, so they are destroyed after everything
    // else in the test.
    const ScopedDefaultRecognizer restore(nullptr);
    const ScopedDefaultImageAnalyzer restoreAnalyzer(nullptr);
    const auto backEnd = installTesseractBackEnd();
    EXPECT_EQ(defaultRecognizer(), backEnd.recognizer);
    EXPECT_EQ(defaultImageAnalyzer(), backEnd.analyzer);

    const auto image = samples::screenText(samples::kScreenLines, 13, false);
    VNRecognizeTextRequest request;  // no recognizer given: the default one
    VNImageRequestHandler(image.png).perform(request);
    ASSERT_TRUE(request.results().has_value());
    EXPECT_EQ(samples::lineTexts(*request.results()), samples::kScreenLines);

    EXPECT_EQ(backEnd.analyzer->analyze(image.png, {"en-US"}, {}),
              samples::kScreenLines[0] + "\n" + samples::kScreenLines[1]);
    // Read after both readings, so a count of 1 means the analyzer took the engine the request had
    // already loaded.
    EXPECT_EQ(backEnd.recognizer->engineLoadCount(), 1U);
}

}  // namespace
}  // namespace platform::vision
