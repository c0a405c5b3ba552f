#include "platform/vision/tesseract/detail/ReadingDeadline.h"

#include "platform/vision/VNError.h"
#include "platform/vision/VNImageRequestHandler.h"
#include "platform/vision/images/PixPtr.h"
#include "platform/vision/tesseract/TesseractRecognizer.h"
#include "platform/vision/tesseract/detail/EnginePool.h"
#include "platform/vision/tesseract/detail/TesseractReading.h"
#include "tests/platform/vision/tesseract/PageSamples.h"
#include "tests/platform/vision/tesseract/RecognitionSamples.h"
#include "tests/support/ThrownError.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <functional>
#include <random>
#include <string>
#include <thread>
#include <vector>

namespace platform::vision {
namespace {

using corvane::test::thrownCode;

using samples::english;
using samples::kScreenLines;
using samples::lineTexts;
using samples::screenText;
using ::testing::ElementsAreArray;
using ::testing::HasSubstr;
using Clock = std::chrono::steady_clock;

// Grey levels at random: no text anywhere, and a page Tesseract's layout analysis takes
// minutes over (86 s for this one, enlarged as small text would be, on an 8-core EPYC).
std::vector<std::uint8_t> noiseImage(int side) {
    PixPtr noise(pixCreate(side, side, 8));
    std::mt19937 random(42);
    std::uniform_int_distribution<l_uint32> level(0, 255);
    for (int y = 0; y < side; ++y) {
        for (int x = 0; x < side; ++x) pixSetPixel(noise.get(), x, y, level(random));
    }
    return corvane::test::encodePix(noise.get());
}

// The reading would spend its whole deadline, and far more, laying the page out before the
// first word; it gives up before starting instead, as the engine giving up, and the engine
// serves the next capture.
TEST(ReadingDeadline, APageThatCannotBeLaidOutInTimeIsGivenUpBeforeTheLayoutStarts) {
    const auto noise = noiseImage(2000);
    const auto deadline = std::chrono::seconds(10);
    auto recognizer = std::make_shared<TesseractRecognizer>(TesseractRecognizer::Options{{}, {}, {}, deadline});

    const auto started = Clock::now();
    EXPECT_EQ(thrownCode(VNErrorDomain, [&] { recognizer->recognize(noise, english(), {}); }), VNErrorOperationFailed);
    EXPECT_LT(Clock::now() - started, std::chrono::seconds(60));  // laid out, it would take minutes

    // Read again, through the request the recovery layer uses for its next attempt, the
    // image is given up at once: every further model would run out of time as well.
    VNRecognizeTextRequest request(recognizer);
    const auto again = corvane::test::thrownError([&] { VNImageRequestHandler(noise).perform(request); });
    ASSERT_TRUE(again);
    EXPECT_EQ(again->code(), VNErrorOperationFailed);
    EXPECT_THAT(again->localizedDescription(), HasSubstr("in an earlier reading"));

    EXPECT_THAT(lineTexts(recognizer->recognize(screenText(kScreenLines, 13, false).png, english(), {})),
                ElementsAreArray(kScreenLines));
    EXPECT_EQ(recognizer->engineLoadCount(), 1U);
}

// A page tiled with blocks of screen text, as a large image of many columns of text is.
// Laying out such a page takes far longer than the estimate for a screen of text with as
// much ink (one of 10,000 x 10,000 ran for more than 20 minutes).
std::vector<std::uint8_t> tiledText(int across, int down) {
    std::vector<samples::PlacedText> tiles;
    for (int row = 0; row < down; ++row) {
        for (int column = 0; column < across; ++column) {
            tiles.push_back({samples::numberedLines("Tile", row * across + column, 6), 10 + column * 420, 10 + row * 120});
        }
    }
    return samples::composedPage(20 + across * 420, 20 + down * 120, tiles);
}

struct LayoutPath {
    const char* name;
    tesseract::PageSegMode pageSegmentation;
    std::size_t maximumEngines;
};

// A page with more ink than may be laid out is given up before its layout, whether it
// would be shared out in bands, read whole on one engine or searched for sparse text; here
// with the limit lowered, so the page can be small. The engine serves the next reading.
TEST(ReadingDeadline, APageWithMoreInkThanMayBeLaidOutIsGivenUpBeforeItsLayoutOnEveryPath) {
    constexpr std::int64_t kLoweredLimit = 2000;
    const auto page = tiledText(4, 4);
    const auto pool = makeEnginePool();
    TesseractRecognizer recognizer(TesseractRecognizer::Options{{}, pool, {}, kReadingDeadline, kLoweredLimit});
    for (const auto& path : {LayoutPath{"bands", tesseract::PSM_AUTO, 4}, LayoutPath{"whole", tesseract::PSM_AUTO, 1},
                             LayoutPath{"sparse", tesseract::PSM_SPARSE_TEXT, 4}}) {
        SCOPED_TRACE(path.name);
        auto settings = recognizer.readingSettings(english());
        settings.pageSegmentation = path.pageSegmentation;
        settings.maximumEngines = path.maximumEngines;
        const auto error = corvane::test::thrownError([&] { readText(*pool, page, settings, {}); });
        ASSERT_TRUE(error);
        EXPECT_NE(dynamic_cast<const ReadingOutOfTimeError*>(error.get()), nullptr) << error->debugDescription();
        EXPECT_THAT(error->localizedDescription(), HasSubstr("outlines of ink (at most 2000)"));
    }

    // Through the recognizer it is the engine giving up, as a reading past its deadline, and
    // the recovery layer's next attempt on the image gives up at once.
    EXPECT_EQ(thrownCode(VNErrorDomain, [&] { recognizer.recognize(page, english(), {}); }), VNErrorOperationFailed);
    VNRecognizeTextRequest request(std::shared_ptr<Recognizer>(&recognizer, [](Recognizer*) {}));
    const auto again = corvane::test::thrownError([&] { VNImageRequestHandler(page).perform(request); });
    ASSERT_TRUE(again);
    EXPECT_THAT(again->localizedDescription(), HasSubstr("in an earlier reading"));

    EXPECT_THAT(lineTexts(recognizer.recognize(screenText(kScreenLines, 13, false).png, english(), {})),
                ElementsAreArray(kScreenLines));
    EXPECT_EQ(recognizer.engineLoadCount(), 1U);
}

// Word recognition stops at the next word once the deadline has passed. The observer holds
// the first word of the second reading until then.
TEST(ReadingDeadline, AReadingThatRunsOutOfTimeAmongTheWordsStopsAtTheNextWord) {
    // Long enough for the ordinary readings around the held one on a loaded two-core
    // machine under the sanitizers.
    const auto deadline = std::chrono::seconds(8);
    std::atomic<bool> slow = false;
    std::atomic<int> callsAfterHold = 0;
    std::atomic<bool> held = false;
    auto observer = [&](int) {
        if (held) ++callsAfterHold;
        if (slow && !held.exchange(true)) std::this_thread::sleep_for(deadline);
    };
    TesseractRecognizer recognizer(TesseractRecognizer::Options{{}, {}, observer, deadline});
    const auto image = screenText(kScreenLines, 13, false);
    std::vector<std::string> many;
    for (int line = 0; line < 6; ++line) many.insert(many.end(), kScreenLines.begin(), kScreenLines.end());
    const auto longer = screenText(many, 13, false);

    EXPECT_THAT(lineTexts(recognizer.recognize(image.png, english(), {})), ElementsAreArray(kScreenLines));
    slow = true;
    EXPECT_EQ(thrownCode(VNErrorDomain, [&] { recognizer.recognize(longer.png, english(), {}); }),
              VNErrorOperationFailed);
    EXPECT_TRUE(held.load());
    EXPECT_LE(callsAfterHold.load(), 1);

    slow = false;
    EXPECT_THAT(lineTexts(recognizer.recognize(image.png, english(), {})), ElementsAreArray(kScreenLines));
    EXPECT_EQ(recognizer.engineLoadCount(), 1U);
}

}  // namespace
}  // namespace platform::vision
