/*
 * Checks how readScreenCaptureRect finds a rectangle in a screenshot's text chunks, how long it
 * waits for one to appear, and when it settles for "0,0,100,100". The fixture installs an executor
 * whose clock skips each sleep and notes its length, so tests can compare both the returned text
 * and the exact list of waits. An empty list means that the answer came without waiting. The last
 * test uses a plain manual clock and a second thread instead, to interrupt a wait that is really
 * in progress.
 */
#include "Corvane/helpers/ApplicationFolderManager.h"
#include "Corvane/helpers/ScreenCaptureRect.h"
#include "platform/foundation/Bundle.h"
#include "platform/foundation/CancellationError.h"
#include "platform/foundation/ManualExecutor.h"
#include "tests/Corvane/helpers/PngFixtures.h"
#include "tests/platform/images/PngBuilder.h"
#include "tests/support/TemporaryFolder.h"

#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <future>
#include <memory>
#include <stop_token>
#include <utility>
#include <vector>

namespace corvane::helpers {
namespace {

using namespace std::chrono_literals;
using platform::images::test::PngBuilder;
using test::qtPngWithText;
using test::writeFile;
using Delays = std::vector<std::chrono::milliseconds>;

constexpr const char* kRectKeyword = "kMDItemScreenCaptureGlobalRect";

// A manual clock that every sleep moves to its own end at once, recording the delay, so a
// reader on the test's thread runs its whole schedule in no real time. `atSleep` acts at a
// given sleep (counted from 1), as the screenshot tool finishing its file would.
class SteppingClock final : public platform::Clock {
public:
    platform::Date now() const override { return manual_.now(); }
    double systemUptime() const override { return manual_.systemUptime(); }

    bool sleepUntilUptime(double uptime, const std::stop_token& token) const override {
        // The caller passes an end time, so the delay is the distance from the present uptime.
        // Rounding to milliseconds removes the floating-point error of the subtraction, which
        // would otherwise break exact comparisons with 5ms or 10ms.
        delays_.push_back(std::chrono::round<std::chrono::milliseconds>(
            std::chrono::duration<double>(uptime - manual_.systemUptime())));
        // The delay is already recorded, so the first sleep is reported as 1. The hook runs before
        // the time moves, and a file it changes is therefore in place when the reader looks again.
        if (atSleep) atSleep(delays_.size());
        manual_.setUptime(uptime);
        // The clock already stands at the requested time, so nothing is left to wait for; the call
        // still passes the token on and supplies the result.
        return manual_.sleepUntilUptime(uptime, token);
    }

    // Empties the record while returning it, so the next check in the same test sees only newer
    // waits.
    Delays takeDelays() { return std::exchange(delays_, {}); }

    std::function<void(std::size_t)> atSleep;

private:
    // Sleeping is const in the Clock interface, yet here it moves the time and records a delay,
    // hence mutable.
    mutable platform::ManualClock manual_;
    mutable Delays delays_;
};

// Installs the stepping clock as the executors' clock; the reader posts nothing.
class SteppingExecutor final : public platform::MainExecutor {
public:
    void post(Work) override { ADD_FAILURE() << "unexpected post"; }
    void postAfter(Duration, Work) override { ADD_FAILURE() << "unexpected postAfter"; }
    bool isCurrentThread() const override { return false; }
    const platform::Clock& clock() const override { return clock_; }

    SteppingClock clock_;
};

class ScreenshotFile : public ::testing::Test {
protected:
    std::filesystem::path file() const { return folder_ / "screen_latest.png"; }
    SteppingClock& clock() { return executor_->clock_; }

    test::TemporaryFolder folder_;
    std::shared_ptr<SteppingExecutor> executor_ = std::make_shared<SteppingExecutor>();
    // Must stay after executor_, which it is built from. Members are destroyed in reverse, so the
    // executor is uninstalled before the fixture lets go of it.
    platform::ScopedMainExecutor installed_{executor_};
};

TEST_F(ScreenshotFile, ARecordedRectangleIsReadAtOnce) {
    writeFile(file(), qtPngWithText({{kRectKeyword, "10,20,300,200"}, {"Software", "corvane-screencapture"}}));
    EXPECT_EQ(readScreenCaptureRect(file()), "10,20,300,200");
    EXPECT_EQ(clock().takeDelays(), Delays{});
}

TEST_F(ScreenshotFile, WithoutTheChunkItWaitsFifteenTimesThenFallsBack) {
    Delays expected{5ms, 10ms, 20ms, 40ms, 80ms};
    // Fills the list up to 15 entries with 100ms: five growing delays and ten equal ones, 1155 ms
    // in all.
    expected.resize(15, 100ms);
    // None of the three contents holds the wanted keyword: one has another text, one is no PNG at
    // all, and one has a longer keyword that merely begins the same way. All of them are worth
    // waiting for, because the file may still be incomplete.
    for (const std::string& contents : {qtPngWithText({{"Software", "x"}}), std::string("not a png yet"),
                                        PngBuilder().text("kMDItemScreenCaptureGlobalRectangle", "1,2,3,4").bytes()}) {
        writeFile(file(), contents);
        EXPECT_EQ(readScreenCaptureRect(file()), "0,0,100,100");
        EXPECT_EQ(clock().takeDelays(), expected);
    }
}

TEST_F(ScreenshotFile, AChunkWrittenWhileWaitingIsPickedUp) {
    writeFile(file(), qtPngWithText({}));
    clock().atSleep = [this](std::size_t sleeps) {
        // The file changes during the third sleep, the 20ms one, so the next look finds the
        // rectangle and no fourth delay is recorded.
        if (sleeps == 3) writeFile(file(), qtPngWithText({{kRectKeyword, "1,2,3,4"}}));
    };
    EXPECT_EQ(readScreenCaptureRect(file()), "1,2,3,4");
    EXPECT_EQ(clock().takeDelays(), (Delays{5ms, 10ms, 20ms}));
}

TEST_F(ScreenshotFile, AMissingOrVanishingFileFallsBackWithoutWaitingFurther) {
    EXPECT_EQ(readScreenCaptureRect(file()), "0,0,100,100");
    EXPECT_EQ(clock().takeDelays(), Delays{});

    writeFile(file(), qtPngWithText({}));
    // The file disappears in the first sleep, which leaves a single 5ms wait. A missing file ends
    // the schedule, unlike one without the chunk.
    clock().atSleep = [this](std::size_t) { std::filesystem::remove(file()); };
    EXPECT_EQ(readScreenCaptureRect(file()), "0,0,100,100");
    EXPECT_EQ(clock().takeDelays(), Delays{5ms});
}

TEST_F(ScreenshotFile, AMalformedValueFallsBackAtOnce) {
    // The keyword is present in each case, so waiting is pointless even though the value is
    // unusable: empty, three numbers, a fraction, or a word.
    for (const char* value : {"", "10,20,300", "10,20,300,200.5", "ten,20,300,200"}) {
        writeFile(file(), PngBuilder().text(kRectKeyword, value).end().bytes());
        EXPECT_EQ(readScreenCaptureRect(file()), "0,0,100,100") << value;
    }
    EXPECT_EQ(clock().takeDelays(), Delays{});
}

struct RepeatedCase {
    const char* name;
    std::string bytes;
    std::string expected;
};

class RepeatedRectangles : public ScreenshotFile, public ::testing::WithParamInterface<RepeatedCase> {};

// Runs on the same fixture and demands no waits in any case, including the one that ends in the
// fallback.
TEST_P(RepeatedRectangles, TheFirstRectangleCountsAndMalformedOnesArePassedOver) {
    writeFile(file(), GetParam().bytes);
    EXPECT_EQ(readScreenCaptureRect(file()), GetParam().expected);
    EXPECT_EQ(clock().takeDelays(), Delays{});
}

// A malformed value does not end the search, so a later good one wins, even behind a megabyte of
// image data (1 << 20 bytes). Negative origins are valid. In the last case the good rectangle
// follows the end chunk and is not seen; the malformed one before it is enough to fall back
// without waiting.
INSTANTIATE_TEST_SUITE_P(
    Files, RepeatedRectangles,
    ::testing::Values(
        RepeatedCase{"TwoGood", PngBuilder().text(kRectKeyword, "1,2,3,4").text(kRectKeyword, "5,6,7,8").end().bytes(),
                     "1,2,3,4"},
        RepeatedCase{"BadThenGood", PngBuilder().text(kRectKeyword, "1,2,3").text(kRectKeyword, "5,6,7,8").end().bytes(),
                     "5,6,7,8"},
        RepeatedCase{"BadThenGoodAfterTheImage",
                     PngBuilder().text(kRectKeyword, "").text("Software", "x").image(1 << 20)
                         .text(kRectKeyword, "-1920,0,1280,1024").end().bytes(),
                     "-1920,0,1280,1024"},
        RepeatedCase{"GoodOnlyAfterTheEnd", PngBuilder().text(kRectKeyword, "x").end().text(kRectKeyword, "1,2,3,4").bytes(),
                     "0,0,100,100"}),
    [](const ::testing::TestParamInfo<RepeatedCase>& testCase) { return std::string(testCase.param.name); });

TEST_F(ScreenshotFile, FindsTheRectangleBehindManySmallChunks) {
    PngBuilder png;
    png.image();
    // Every thousandth chunk, 200 in all, carries the right keyword with a malformed value, so the
    // search must pass over both kinds before it reaches the good one.
    for (int index = 0; index < 200'000; ++index) png.text(index % 1000 == 0 ? kRectKeyword : "c", "x");
    writeFile(file(), png.text(kRectKeyword, "3,1,4,1").end().bytes());
    EXPECT_EQ(readScreenCaptureRect(file()), "3,1,4,1");
    EXPECT_EQ(clock().takeDelays(), Delays{});
}

TEST_F(ScreenshotFile, AStopBeforeAWaitThrowsButARecordedRectangleNeedsNoWait) {
    std::stop_source stop;
    // The stop is requested before either read. It matters only when the reader is about to wait:
    // the first call throws, while the second returns its rectangle. The empty record at the end
    // shows that neither call reached a sleep.
    stop.request_stop();
    writeFile(file(), qtPngWithText({}));
    EXPECT_THROW(readScreenCaptureRect(file(), stop.get_token()), platform::CancellationError);

    writeFile(file(), qtPngWithText({{kRectKeyword, "1,2,3,4"}}));
    EXPECT_EQ(readScreenCaptureRect(file(), stop.get_token()), "1,2,3,4");
    EXPECT_EQ(clock().takeDelays(), Delays{});
}

TEST_F(ScreenshotFile, ApplicationFolderManagerReadsTheNamedFileOfTheApplicationFolder) {
    // The data folder and the bundle identifier are both overridden, so the manager looks in
    // app.corvane.Test inside the temporary folder and not in the user's own files.
    test::ScopedEnvironment data("XDG_DATA_HOME", folder_.path().string());
    platform::ScopedBundleOverride bundle({"app.corvane.Test", "1.0"});
    writeFile(folder_ / "app.corvane.Test" / "screen_latest.png", qtPngWithText({{kRectKeyword, "0,25,1280,775"}}));
    EXPECT_EQ(ApplicationFolderManager().screenCaptureRect("screen_latest.png"), "0,25,1280,775");
    EXPECT_EQ(ApplicationFolderManager().screenCaptureRect("other.png"), "0,0,100,100");
    EXPECT_EQ(clock().takeDelays(), Delays{});
}

// A worker thread asleep in the schedule on the manual clock, which never moves: only the
// stop can end the wait.
TEST(ScreenCaptureRectCancellation, AStopWhileWaitingEndsTheWaitWithCancellation) {
    platform::ManualClock clock;
    const platform::ScopedMainExecutor installed(std::make_shared<platform::ManualExecutor>(clock));
    test::TemporaryFolder folder;
    writeFile(folder / "screen_latest.png", qtPngWithText({}));

    std::stop_source stop;
    auto reader = std::async(std::launch::async,
                             [&] { return readScreenCaptureRect(folder / "screen_latest.png", stop.get_token()); });
    // Holds the stop back until the reader is asleep, so that it interrupts a wait and is not
    // simply noticed beforehand.
    const bool asleep = clock.waitForSleepers(1);
    stop.request_stop();
    // Asserted only after the stop: returning earlier could leave the reader asleep, and the
    // future's destructor would then wait for it forever.
    ASSERT_TRUE(asleep);
    ASSERT_EQ(reader.wait_for(60s), std::future_status::ready);
    // The exception crosses from the reader's thread through the future, and get throws it again
    // here.
    EXPECT_THROW(reader.get(), platform::CancellationError);
    EXPECT_DOUBLE_EQ(clock.systemUptime(), 1000.0);
}

}  // namespace
}  // namespace corvane::helpers
