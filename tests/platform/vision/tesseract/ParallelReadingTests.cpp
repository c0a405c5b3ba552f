/*
 * Reads drawn pages through readText with real engines and checks what sharing a page out in bands
 * may and may not change. A reading on one engine, or an earlier undisturbed one, gives the
 * expected lines; a second reading then gets a BandReader from WatchedBands, which counts bands
 * and engines and can delay or throw before passing the band on to readBand. The pool's idle and
 * load counts afterwards show whether engines were reused, returned or dropped.
 */
#include "platform/vision/tesseract/detail/ParallelReading.h"

#include "platform/foundation/CancellationError.h"
#include "platform/vision/VNError.h"
#include "platform/vision/tesseract/detail/EngineLoader.h"
#include "platform/vision/tesseract/detail/EnginePool.h"
#include "platform/vision/tesseract/detail/FreeCores.h"
#include "platform/vision/tesseract/detail/TessdataFolder.h"
#include "platform/vision/tesseract/detail/TesseractReading.h"
#include "tests/platform/vision/tesseract/PageSamples.h"
#include "tests/platform/vision/tesseract/RecognitionSamples.h"
#include "tests/support/PollUntil.h"
#include "tests/support/ThrownError.h"

#include <tesseract/baseapi.h>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <functional>
#include <mutex>
#include <new>
#include <set>
#include <stdexcept>
#include <thread>

namespace platform::vision {
namespace {

using corvane::test::thrownCode;
using corvane::test::thrownError;
using samples::lineTexts;
using ::testing::ElementsAreArray;

constexpr std::size_t kEngines = 4;

// With `engines` at 1 the same settings give the single-engine reading that shared readings are
// compared with. Both kinds ask for the same engine settings, so they can draw on the same idle
// engines of a pool.
ReadingSettings englishReading(std::size_t engines = kEngines,
                               tesseract::PageSegMode segmentation = tesseract::PSM_AUTO) {
    ReadingSettings settings;
    settings.pageSegmentation = segmentation;
    settings.engine.traineddata = {"eng"};
    settings.maximumEngines = engines;
    return settings;
}

// A pool large enough to keep every engine of a shared-out reading.
EnginePool roomyPool() {
    return EnginePool([](const EngineSettings& settings) { return loadEngine(tessdataFolder(), settings); },
                      2 * kEngines);
}

// Stands in for the engine's band reading: notes which engine read which band on which
// thread, runs `before` first (which may throw, or wait), then reads the band.
class WatchedBands {
public:
    using Before = std::function<void(EnginePool::Engine&, bool onCallingThread)>;

    // Construct it on the thread that will call readText: the constructing thread's id is what
    // later decides `onCallingThread`.
    explicit WatchedBands(Before before = {}) : before_(std::move(before)) {}

    // The returned function keeps a pointer to this object and runs on several threads at once, so
    // the object must outlive the reading and must not be moved meanwhile.
    BandReader reader() {
        return [this](EnginePool::Engine& engine, const PixelRect& band, RecognitionMonitor& monitor,
                      const SharedPage& page) {
            const bool onCallingThread = std::this_thread::get_id() == callingThread_;
            {
                // Guards the counters and the set against bands starting together. The lock ends
                // before `before_` runs, so a hook that sleeps holds up its own band only.
                // Counting comes first, so a band whose hook throws is still counted.
                const std::lock_guard lock(mutex_);
                ++bands_;
                engines_.insert(&engine);
                if (stoppedAlready_ && stoppedAlready_()) ++bandsAfterStop_;
            }
            if (before_) before_(engine, onCallingThread);
            return readBand(engine, band, monitor, page);
        };
    }

    // Call this before the reading starts: the function is stored without the lock, while the
    // bands read it under the lock. It is then called from any thread that reads a band, so it
    // must be fit for that.
    void countBandsAfter(std::function<bool()> stopped) { stoppedAlready_ = std::move(stopped); }

    int bands() const {
        const std::lock_guard lock(mutex_);
        return bands_;
    }
    int bandsAfterStop() const {
        const std::lock_guard lock(mutex_);
        return bandsAfterStop_;
    }
    std::size_t engines() const {
        const std::lock_guard lock(mutex_);
        return engines_.size();
    }

private:
    Before before_;
    std::thread::id callingThread_ = std::this_thread::get_id();
    std::function<bool()> stoppedAlready_;
    mutable std::mutex mutex_;
    int bands_ = 0;
    int bandsAfterStop_ = 0;
    // Addresses serve as identities only and are not dereferenced. A set keeps an engine that
    // reads several bands from counting more than once.
    std::set<const EnginePool::Engine*> engines_;
};

void requireSeveralCores() {
    if (freeCores() < 2) GTEST_SKIP() << "one core only: every reading stays on one engine";
}

// The idle engines of the pool, leased until the test ends.
std::vector<EnginePool::Lease> leaseIdleEngines(EnginePool& pool, const EngineSettings& settings) {
    // The leases are held together, so each call to acquire has to hand out a different engine.
    // The idle count is taken once, before the loop, because leasing changes it.
    std::vector<EnginePool::Lease> leases;
    for (std::size_t idle = pool.idleCount(); idle > 0; --idle) leases.push_back(pool.acquire(settings));
    return leases;
}

TEST(ParallelReading, LargePagesReadTheSameLinesInTheSameOrderAsOnOneEngine) {
    requireSeveralCores();
    struct Layout {
        const char* name;
        std::vector<std::uint8_t> png;
    };
    const std::vector<Layout> layouts{
        {"two columns", samples::twoColumnPage()},
        {"many paragraphs", samples::paragraphsPage()},
        {"a grid of cells", samples::gridPage()},
    };
    // One pool serves all three layouts, so the load count at the end also shows that later pages
    // reuse the engines of earlier ones.
    auto pool = roomyPool();
    for (const auto& [name, png] : layouts) {
        SCOPED_TRACE(name);
        const auto alone = readText(pool, png, englishReading(1), {});
        // Guards against a hollow success: two empty or nearly empty readings would also agree
        // with each other.
        ASSERT_GT(alone.size(), 20U);

        WatchedBands watched;
        // Neither container has a lock. That holds only while the observer is called on the
        // calling thread, which the check on observingThreads below confirms.
        std::vector<int> percents;
        std::set<std::thread::id> observingThreads;
        const auto shared = readText(pool, png, englishReading(), {}, [&](int percent) {
            percents.push_back(percent);
            observingThreads.insert(std::this_thread::get_id());
        }, watched.reader());

        EXPECT_GT(watched.engines(), 1U);
        EXPECT_GE(watched.bands(), static_cast<int>(watched.engines()));
        // This must be an ASSERT: the loop below indexes both readings with one line number, so
        // differing lengths would run past the end of the shorter.
        ASSERT_THAT(lineTexts(shared), ElementsAreArray(lineTexts(alone)));
        // A band finds the ink of its lines much as the whole page does: the boxes differ
        // by a pixel or two at most (a half per cent of these pages' sides).
        for (std::size_t line = 0; line < shared.size(); ++line) {
            // Boxes are fractions of the page, so 0.005 is 2.8 pixels on a side of 560 and 5.5 on
            // one of 1100.
            const double tolerance = 0.005;
            EXPECT_NEAR(shared[line].boundingBox.x, alone[line].boundingBox.x, tolerance);
            EXPECT_NEAR(shared[line].boundingBox.y, alone[line].boundingBox.y, tolerance);
            EXPECT_NEAR(shared[line].boundingBox.width, alone[line].boundingBox.width, tolerance);
            EXPECT_NEAR(shared[line].boundingBox.height, alone[line].boundingBox.height, tolerance);
        }
        // The observer hears of the whole reading, only on the thread that asked for it.
        ASSERT_FALSE(percents.empty());
        EXPECT_EQ(observingThreads, std::set{std::this_thread::get_id()});
        EXPECT_TRUE(std::is_sorted(percents.begin(), percents.end()));
        EXPECT_GT(percents.back(), 0);
        EXPECT_LE(percents.back(), 100);
    }
    EXPECT_LE(pool.loadCount(), kEngines);
}

TEST(ParallelReading, ASmallCaptureSharesOutOverIdleEnginesOnlyAndHasTheRestLoadedAfterIt) {
    requireSeveralCores();
    const auto png = samples::screenText(samples::numberedLines("Dialog", 1, 6), 13, true).png;
    const auto settings = englishReading();
    auto pool = roomyPool();
    WatchedBands first;
    const auto alone = readText(pool, png, settings, {}, {}, first.reader());
    // The reference reading must have found all six lines before it can vouch for the shared one.
    ASSERT_EQ(lineTexts(alone).size(), 6U);
    // No engine waited idle: the capture was read on the one it had, without waiting for
    // others to load...
    EXPECT_EQ(first.bands(), 0);
    // ...which the pool loads behind it: one for each band it could have read at once
    // but the caller's.
    const std::size_t engines = std::min<std::size_t>({kEngines, freeCores(), 3});
    // Loading goes on after readText has returned, so the count is polled. With 8 free cores the
    // minimum of 4, 8 and 3 asks for 3 idle engines, the caller's own included; with 2 free cores
    // it asks for 2.
    ASSERT_TRUE(corvane::test::pollUntil([&] { return pool.idleCount(settings.engine) >= engines; },
                                         std::chrono::seconds(30)));
    const std::size_t loaded = pool.loadCount();

    WatchedBands shared;
    EXPECT_THAT(lineTexts(readText(pool, png, settings, {}, {}, shared.reader())), ElementsAreArray(lineTexts(alone)));
    // The capture is cut into three bands even where only two engines are there to take them, so
    // this number does not depend on the cores.
    EXPECT_EQ(shared.bands(), 3);
    EXPECT_GT(shared.engines(), 1U);
    EXPECT_EQ(pool.loadCount(), loaded);
}

TEST(ParallelReading, TwoLinesAndSparseTextStayOnOneEngine) {
    struct Capture {
        const char* name;
        std::vector<std::uint8_t> png;
        tesseract::PageSegMode segmentation;
    };
    const std::vector<Capture> captures{
        {"two lines", samples::screenText(samples::kScreenLines, 13, false).png, tesseract::PSM_AUTO},
        {"two columns as sparse text", samples::twoColumnPage(), tesseract::PSM_SPARSE_TEXT},
    };
    auto pool = roomyPool();
    {
        std::vector<EnginePool::Lease> held;
        // Holding all four leases at once forces four separate loads; closing the scope returns
        // them idle. The captures below therefore stay on one engine by choice, not for want of
        // idle ones.
        for (std::size_t engine = 0; engine < kEngines; ++engine) held.push_back(pool.acquire(englishReading().engine));
    }
    for (const auto& [name, png, segmentation] : captures) {
        SCOPED_TRACE(name);
        WatchedBands watched;
        EXPECT_FALSE(readText(pool, png, englishReading(kEngines, segmentation), {}, {}, watched.reader()).empty());
        // The band reader is used for shared-out readings only, so zero bands means the page was
        // read whole.
        EXPECT_EQ(watched.bands(), 0);
    }
    EXPECT_EQ(pool.loadCount(), kEngines);
}

TEST(ParallelReading, StoppingMidReadingStopsEveryEngine) {
    requireSeveralCores();
    auto pool = roomyPool();
    const auto png = samples::twoColumnPage();
    // The undisturbed reading supplies both the expected lines and the number of bands a full
    // reading takes, against which the stopped one is measured.
    WatchedBands whole;
    const auto lines = readText(pool, png, englishReading(), {}, {}, whole.reader());
    const std::size_t loaded = pool.loadCount();

    std::stop_source stop;
    WatchedBands watched;
    // The stop is requested inside the observer, while the calling thread is busy reporting. That
    // leaves the other three engines as the ones that may just be taking a band, hence the bound
    // below kEngines.
    watched.countBandsAfter([&] { return stop.stop_requested(); });
    EXPECT_THROW(readText(pool, png, englishReading(), stop.get_token(),
                          [&](int percent) {
                              // Waiting for a percentage above zero makes the stop arrive once
                              // reading is under way, not before it starts. Later calls may
                              // request it again, which has no further effect.
                              if (percent > 0) stop.request_stop();
                          },
                          watched.reader()),
                 CancellationError);
    EXPECT_LT(watched.bands(), whole.bands() / 2);
    // Only a band taken just as the stop came may start after it.
    EXPECT_LT(watched.bandsAfterStop(), static_cast<int>(kEngines));

    // Every engine went back unharmed and reads the next page as before.
    EXPECT_EQ(pool.idleCount(), loaded);
    EXPECT_THAT(lineTexts(readText(pool, png, englishReading(), {})), ElementsAreArray(lineTexts(lines)));
    // An unchanged load count shows that the stopped engines themselves read this page, not
    // replacements.
    EXPECT_EQ(pool.loadCount(), loaded);
}

TEST(ParallelReading, TheDeadlineReachesEveryEngine) {
    requireSeveralCores();
    auto pool = roomyPool();
    auto settings = englishReading();
    settings.deadline = std::chrono::seconds(2);
    // The other engines dawdle until the deadline has passed; the calling thread's reads on.
    const auto start = std::chrono::steady_clock::now();
    // The hook runs before readBand, so the delayed engines first meet the deadline when they
    // start on their band.
    WatchedBands watched([&](EnginePool::Engine&, bool onCallingThread) {
        if (!onCallingThread) std::this_thread::sleep_until(start + settings.deadline + std::chrono::milliseconds(50));
    });
    const auto png = samples::twoColumnPage();
    const auto error = thrownError([&] { readText(pool, png, settings, {}, {}, watched.reader()); });
    ASSERT_TRUE(error);
    // The type is checked besides the code, since VNErrorOperationFailed alone does not say that
    // time ran out.
    EXPECT_NE(dynamic_cast<const ReadingOutOfTimeError*>(error.get()), nullptr) << error->debugDescription();
    EXPECT_EQ(error->code(), VNErrorOperationFailed);
    // Running out of time costs no engine: all that were loaded are idle again, unlike after an
    // exception from a band.
    EXPECT_EQ(pool.idleCount(), pool.loadCount());
}

TEST(ParallelReading, AnEngineThatThrowsFailsTheReadingAndIsDropped) {
    requireSeveralCores();
    struct Case {
        const char* name;
        bool onCallingThread;
        std::function<void()> fail;
        VNErrorCode expected;
    };
    // The cases cover both sides of the hand-over, a worker thread and the calling thread, and
    // show that the kind of exception survives it: bad_alloc becomes VNErrorOutOfMemory, the
    // others VNErrorInternalError.
    const std::vector<Case> cases{
        {"another engine's fault", false, [] { throw std::runtime_error("engine fault"); }, VNErrorInternalError},
        {"another engine out of memory", false, [] { throw std::bad_alloc(); }, VNErrorOutOfMemory},
        {"the calling thread's engine's fault", true, [] { throw std::logic_error("engine fault"); },
         VNErrorInternalError},
    };
    const auto png = samples::twoColumnPage();
    for (const auto& testCase : cases) {
        SCOPED_TRACE(testCase.name);
        // A fresh pool for each case keeps the engine dropped in one from upsetting the counts of
        // the next.
        auto pool = roomyPool();
        readText(pool, png, englishReading(), {});  // every engine loaded, so each takes bands at once
        std::atomic<EnginePool::Engine*> failed = nullptr;
        WatchedBands watched([&](EnginePool::Engine& engine, bool onCallingThread) {
            // Several threads may get here together; the exchange from null lets exactly one of
            // them throw and records its engine. The thread is tested first, so an engine on the
            // wrong side cannot claim the slot. `none` is local because a failed exchange
            // overwrites it.
            EnginePool::Engine* none = nullptr;
            if (onCallingThread == testCase.onCallingThread && failed.compare_exchange_strong(none, &engine)) {
                testCase.fail();
            }
        });
        EXPECT_EQ(thrownCode(VNErrorDomain, [&] { readText(pool, png, englishReading(), {}, {}, watched.reader()); }),
                  testCase.expected);
        // Shows that the planned fault really happened, so the error above came from it.
        ASSERT_NE(failed.load(), nullptr);
        // Every other engine is back, the one that threw is not.
        EXPECT_EQ(pool.idleCount(), pool.loadCount() - 1);
        // The returned leases live until the loop ends, so it visits each idle engine once.
        for (const auto& lease : leaseIdleEngines(pool, englishReading().engine)) {
            EXPECT_NE(&lease.engine(), failed.load());
        }
    }
}

}  // namespace
}  // namespace platform::vision
