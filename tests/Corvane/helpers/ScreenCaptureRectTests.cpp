#include "Corvane/helpers/ApplicationFolderManager.h"
#include "Corvane/helpers/ScreenCaptureRect.h"
#include "platform/foundation/Bundle.h"
#include "tests/Corvane/helpers/PngFixtures.h"
#include "tests/support/TemporaryFolder.h"

#include <gtest/gtest.h>

#include <ostream>

#include <numeric>

namespace corvane {
namespace {

using namespace std::chrono_literals;
using testing::PngBuilder;
using testing::qtPngWithText;
using testing::writeFile;

struct RectCase {
    std::string value;
    std::optional<std::string> expected;
};

void PrintTo(const RectCase& rect, std::ostream* out) { *out << "\"" << rect.value << "\""; }

class ScreenCaptureRectValue : public ::testing::TestWithParam<RectCase> {};

TEST_P(ScreenCaptureRectValue, OnlyFourIntegersMakeARectangle) {
    EXPECT_EQ(screenCaptureRectText(GetParam().value), GetParam().expected) << "value: " << GetParam().value;
}

INSTANTIATE_TEST_SUITE_P(
    Values, ScreenCaptureRectValue,
    ::testing::Values(RectCase{"10,20,300,200", "10,20,300,200"}, RectCase{"-1920,-40,800,600", "-1920,-40,800,600"},
                      RectCase{"007,0,1,2", "7,0,1,2"}, RectCase{"-0,0,0,0", "0,0,0,0"},
                      RectCase{"2147483647,0,1,1", "2147483647,0,1,1"}, RectCase{"", std::nullopt},
                      RectCase{"1,2,3", std::nullopt}, RectCase{"1,2,3,4,5", std::nullopt},
                      RectCase{"1,2,3,4,", std::nullopt}, RectCase{",1,2,3,4", std::nullopt},
                      RectCase{"1,,3,4", std::nullopt}, RectCase{"1,2,3,x", std::nullopt},
                      RectCase{" 1,2,3,4", std::nullopt}, RectCase{"1,2,3,4 ", std::nullopt},
                      RectCase{"+1,2,3,4", std::nullopt}, RectCase{"1.5,2,3,4", std::nullopt},
                      RectCase{"2147483648,0,1,1", std::nullopt}, RectCase{"{{10,20},{300,200}}", std::nullopt}));

// A sleeper that records each delay and can act at a given sleep, as the screenshot tool
// finishing its file would.
struct RecordingSleeper {
    std::vector<std::chrono::milliseconds> delays;
    std::function<void(std::size_t)> atSleep;

    Sleeper sleeper() {
        return [this](std::chrono::milliseconds delay) {
            delays.push_back(delay);
            if (atSleep) atSleep(delays.size());
        };
    }
    std::chrono::milliseconds total() const { return std::accumulate(delays.begin(), delays.end(), 0ms); }
};

class ScreenshotFile : public ::testing::Test {
protected:
    std::filesystem::path file() const { return folder_ / "screen_latest.png"; }

    corvane::testing::TemporaryFolder folder_;
    RecordingSleeper sleeper_;
};

TEST_F(ScreenshotFile, ARecordedRectangleIsReadAtOnce) {
    writeFile(file(), qtPngWithText({{"kMDItemScreenCaptureGlobalRect", "10,20,300,200"}}));
    EXPECT_EQ(readScreenCaptureRect(file(), sleeper_.sleeper()), "10,20,300,200");
    EXPECT_TRUE(sleeper_.delays.empty());
}

TEST_F(ScreenshotFile, WithoutTheChunkItWaitsFifteenTimesThenFallsBack) {
    for (const std::string& contents : {qtPngWithText({{"Software", "x"}}), std::string("not a png yet")}) {
        writeFile(file(), contents);
        RecordingSleeper sleeper;
        EXPECT_EQ(readScreenCaptureRect(file(), sleeper.sleeper()), "0,0,100,100");
        std::vector<std::chrono::milliseconds> expected{5ms, 10ms, 20ms, 40ms, 80ms};
        expected.resize(15, 100ms);
        EXPECT_EQ(sleeper.delays, expected);
        EXPECT_EQ(sleeper.total(), 1155ms);
    }
}

TEST_F(ScreenshotFile, AChunkWrittenWhileWaitingIsPickedUp) {
    writeFile(file(), qtPngWithText({}));
    sleeper_.atSleep = [this](std::size_t sleeps) {
        if (sleeps == 3) writeFile(file(), qtPngWithText({{"kMDItemScreenCaptureGlobalRect", "1,2,3,4"}}));
    };
    EXPECT_EQ(readScreenCaptureRect(file(), sleeper_.sleeper()), "1,2,3,4");
    EXPECT_EQ(sleeper_.delays, (std::vector<std::chrono::milliseconds>{5ms, 10ms, 20ms}));
}

TEST_F(ScreenshotFile, AMissingOrVanishingFileFallsBackWithoutWaitingFurther) {
    EXPECT_EQ(readScreenCaptureRect(file(), sleeper_.sleeper()), "0,0,100,100");
    EXPECT_TRUE(sleeper_.delays.empty());

    writeFile(file(), qtPngWithText({}));
    sleeper_.atSleep = [this](std::size_t) { std::filesystem::remove(file()); };
    EXPECT_EQ(readScreenCaptureRect(file(), sleeper_.sleeper()), "0,0,100,100");
    EXPECT_EQ(sleeper_.delays.size(), 1U);
}

TEST_F(ScreenshotFile, AMalformedValueFallsBackAtOnce) {
    for (const char* value : {"", "10,20,300", "10,20,300,200.5", "ten,20,300,200"}) {
        writeFile(file(), PngBuilder().text("kMDItemScreenCaptureGlobalRect", value).end().bytes());
        EXPECT_EQ(readScreenCaptureRect(file(), sleeper_.sleeper()), "0,0,100,100") << value;
    }
    EXPECT_TRUE(sleeper_.delays.empty());
}

TEST_F(ScreenshotFile, TheFirstOfRepeatedChunksCounts) {
    writeFile(file(), PngBuilder()
                          .text("kMDItemScreenCaptureGlobalRect", "1,2,3,4")
                          .text("kMDItemScreenCaptureGlobalRect", "5,6,7,8")
                          .end()
                          .bytes());
    EXPECT_EQ(readScreenCaptureRect(file(), sleeper_.sleeper()), "1,2,3,4");
}

TEST(ApplicationFolderManagerRect, ReadsTheNamedFileOfTheApplicationFolder) {
    corvane::testing::TemporaryFolder folder;
    corvane::testing::ScopedEnvironment data("XDG_DATA_HOME", folder.path().string());
    platform::ScopedBundleOverride bundle({"app.corvane.Test", "1.0"});
    writeFile(folder / "app.corvane.Test" / "screen_latest.png",
              qtPngWithText({{"kMDItemScreenCaptureGlobalRect", "0,25,1280,775"}}));
    RecordingSleeper sleeper;
    EXPECT_EQ(ApplicationFolderManager().screenCaptureRect("screen_latest.png", sleeper.sleeper()), "0,25,1280,775");
    EXPECT_EQ(ApplicationFolderManager().screenCaptureRect("other.png", sleeper.sleeper()), "0,0,100,100");
    EXPECT_TRUE(sleeper.delays.empty());
}

}  // namespace
}  // namespace corvane
