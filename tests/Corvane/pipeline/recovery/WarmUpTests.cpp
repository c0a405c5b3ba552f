/*
 * Checks the warm-up reading at launch and the upkeep of the model cache around it: retries after
 * a fallback, restoring the cache from its copy, saving new entries to the copy, and the periodic
 * and wake checks that re-warm a lost cache. Readings run on workers while the test turns the main
 * executor and moves a fake clock. The fixture's settle() waits for a cache check, a warm-up and
 * the execution gate in that order. Warm-ups are told apart by the source text in their
 * diagnostics, which the fixture collects in sources_ as they end.
 */
#include "Corvane/pipeline/recovery/CacheUpkeep.h"
#include "Corvane/pipeline/recovery/WarmUp.h"
#include "Corvane/pipeline/recovery/WarmUpState.h"
#include "TextRecognitionSupport/RecognitionExecutionGate.h"
#include "platform/foundation/Log.h"
#include "platform/foundation/WorkerPool.h"
#include "platform/vision/DefaultImageAnalyzer.h"
#include "platform/vision/VNError.h"
#include "platform/vision/fake/FakeRecognizer.h"
#include "platform/vision/tesseract/TesseractBackEnd.h"
#include "tests/support/ModelCacheFolders.h"
#include "tests/support/pipeline/DesktopFixture.h"

#include <gtest/gtest.h>

#include <chrono>
#include <future>

namespace corvane::pipeline::TextRecognition {
namespace {

namespace fs = std::filesystem;
using platform::vision::FakeRecognizer;

class WarmUp : public test::DesktopTest {
protected:
    WarmUp() { resetState(); }
    ~WarmUp() override {
        // Work in progress has to end first: it uses the shared state that is reset next and the
        // fixture members that are destroyed after that.
        settle();
        resetState();
    }

    fs::path cacheBuild() const { return cache_.cacheBuild(); }
    fs::path copyBuild() const { return cache_.copyBuild(); }
    static std::string build() { return test::ModelCacheFolders::build(); }
    static void addEntry(const fs::path& buildFolder, const std::string& entry) {
        test::ModelCacheFolders::addEntry(buildFolder, entry);
    }

    // A reading that compiles its model into the cache, as the system's recognizer does.
    FakeRecognizer::Action compilingReading() const {
        return [this](const FakeRecognizer::Call&, std::stop_token) {
            // Leaves a file in the cache, so the warm-up has something to save to the copy and
            // later checks have something to miss.
            addEntry(cacheBuild(), "bundle/a");
            return FakeRecognizer::observations({"text"});
        };
    }

    void systemDeletesCacheAndCopy() const { cache_.systemDeletesCacheAndCopy(); }

    // Runs the main loop until `done` holds; the warm-up's workers post to it meanwhile.
    template <typename Predicate>
    bool pumpUntil(Predicate done) {
        executor_->runUntilIdle();
        return executor_->runUntil(
            [&] {
                // Looked at on each evaluation and not once at the end, because a following
                // warm-up overwrites the record of the one before.
                noteFinishedWarmUp();
                return done();
            },
            std::chrono::seconds(20));
    }

    // Waits for the warm-up started last to end.
    bool settle() {
        // A task that was never started counts as finished.
        const auto finished = [](const std::optional<platform::TaskHandle>& task) { return !task || task->isFinished(); };
        // The order matters: a cache check can start a warm-up, so the warm-up is looked at after
        // the check has ended, and the gate last. If one wait runs out of time, the rest are
        // skipped and the result is false.
        return pumpUntil([&] { return finished(state().cacheCheckTask); }) &&
               pumpUntil([&] { return finished(state().warmUpTask); }) &&
               pumpUntil([] { return !RecognitionExecutionGate::shared().owner().has_value(); });
    }

    bool warmUp(const std::string& reason = "startup warm-up") {
        startWarmUp(reason);
        return settle();
    }

    // Moves the clock on and runs what comes due, then lets the work it started finish.
    void advance(double seconds) {
        // The clock moves first; what has come due then runs on the executor.
        clock_.advance(seconds);
        executor_->runUntilIdle();
        settle();
    }

    // Each warm-up leaves its record behind when it ends; its route text names its source.
    void noteFinishedWarmUp() {
        const auto& diagnostics = state().warmUpDiagnostics;
        // The incident ID marks a record as already noted, so calling this repeatedly adds each
        // warm-up once.
        if (!diagnostics || diagnostics->incidentID == lastIncident_) return;
        lastIncident_ = diagnostics->incidentID;
        const auto& context = diagnostics->configuration;
        // 8 is the length of "Source: ". From "Source: startup warm-up; executionGateWaitMs: 42"
        // the text up to the semicolon is kept, "startup warm-up".
        const auto start = context.find("Source: ") + 8;
        sources_.push_back(context.substr(start, context.find(';', start) - start));
    }

    // The sources of the warm-ups that ended so far, in order.
    const std::vector<std::string>& sources() const { return sources_; }

    std::vector<std::string> logged(const std::string& category) const { return test::loggedIn(log_, category); }

    test::ModelCacheFolders cache_{home_.path()};
    // Must stay above installedRecognizer_, which is initialized from it.
    std::shared_ptr<FakeRecognizer> recognizer_ = std::make_shared<FakeRecognizer>();
    platform::vision::ScopedDefaultRecognizer installedRecognizer_{recognizer_};
    platform::LogCapture log_;
    std::vector<std::string> sources_;
    std::string lastIncident_;
};

TEST_F(WarmUp, AReadingOnThePrimaryPathCompletesAndSchedulesNothing) {
    recognizer_->enqueueLines({"Corvane reads the text on your screen."});
    ASSERT_TRUE(warmUp());
    EXPECT_EQ(warmUpStatus(), "completed");
    ASSERT_TRUE(state().warmUpDiagnostics);
    EXPECT_EQ(sources(), std::vector<std::string>{"startup warm-up"});
    EXPECT_EQ(logged("WarmUp"), std::vector<std::string>{"Warm-up ran the primary path"});
    EXPECT_FALSE(state().warmUpRetryTask);

    // The task handle of the finished warm-up is still in the state, and that makes this call do
    // nothing.
    startWarmUp("startup warm-up");
    EXPECT_EQ(recognizer_->callCount(), 1U) << "a warm-up that was started is not started again";
}

TEST_F(WarmUp, TheRouteTextNamesTheSourceTheGateWaitThePriorityAndTheStatus) {
    EXPECT_EQ(traceDescription(42, "user OCR", "threadQoS=userInitiated; taskPriority=25"),
              "Source: user OCR; executionGateWaitMs: 42; threadQoS=userInitiated; taskPriority=25\n"
              "Warm-up enabled at launch: true; warm-up status: not started");
    recognizer_->enqueueLines({"text"});
    ASSERT_TRUE(warmUp());
    const auto context = state().warmUpDiagnostics->configuration;
    EXPECT_TRUE(context.find("\nSource: startup warm-up; executionGateWaitMs: ") != std::string::npos) << context;
    // The text is written while the warm-up is under way, so it says "running" although the
    // warm-up has ended by the time it is read.
    EXPECT_TRUE(context.find("\nWarm-up enabled at launch: true; warm-up status: running\n") != std::string::npos)
        << context;
}

TEST_F(WarmUp, AFallbackSuccessIsRetriedAfter60300And900SecondsAndThenNoMore) {
    // Answers the calls for which nothing is queued, so an attempt beyond the two queued ones
    // would fail.
    recognizer_->setFallbackOutcome(platform::vision::makeVNError(platform::vision::VNErrorInternalError));
    // Every reading: the first attempt fails, the next one finds the text.
    auto fallbackReading = [this] {
        recognizer_->enqueueError(platform::vision::makeVNError(platform::vision::VNErrorInternalError));
        recognizer_->enqueueLines({"text"});
    };
    fallbackReading();
    ASSERT_TRUE(warmUp());
    EXPECT_EQ(warmUpStatus(), "completed on a fallback");
    for (const double delay : {60.0, 300.0, 900.0}) {
        fallbackReading();
        // Stops one second short, at 59 s for the first delay. A retry that came too early would
        // already be counted in readingsBefore, and the check for one more would then fail.
        advance(delay - 1);
        const auto readingsBefore = sources().size();
        advance(1);
        EXPECT_EQ(sources().size(), readingsBefore + 1) << "retry after " << delay << " s";
        EXPECT_EQ(sources().back(), "primary warm-up retry");
    }
    // The first reading and three retries make 4. The last retry also ended on a fallback, yet
    // neither another reading nor a fourth log line follows.
    advance(3600);
    EXPECT_EQ(sources().size(), 4U);
    EXPECT_EQ(logged("WarmUp"), (std::vector<std::string>{"Warm-up did not run the primary path; trying again in 60 s",
                                                          "Warm-up did not run the primary path; trying again in 300 s",
                                                          "Warm-up did not run the primary path; trying again in 900 s"}));
}

TEST_F(WarmUp, ARetryThatComesDueWhileAWarmUpRunsIsDropped) {
    // The first attempt fails and the second succeeds, a fallback success that schedules a retry
    // in 60 s.
    recognizer_->enqueueError(platform::vision::makeVNError(platform::vision::VNErrorInternalError));
    recognizer_->enqueueLines({"text"});
    ASSERT_TRUE(warmUp());
    // Another reading holds the gate when the retry comes due, until the test lets it go.
    std::promise<void> letGo;
    auto gateHolder = platform::WorkerPool::shared(platform::PriorityClass::userInitiated)
                          .submit([released = letGo.get_future().share()](std::stop_token) {
                              auto& gate = RecognitionExecutionGate::shared();
                              const auto token = gate.acquire({});
                              released.wait();
                              gate.release(token);
                          });
    // The warm-up must not start before the other reading owns the gate, or it could get the gate
    // first and never wait.
    pumpUntil([] { return RecognitionExecutionGate::shared().owner().has_value(); });
    // A warm-up whose handle is still in the state is not started again, so the handle is dropped
    // to let this one begin.
    state().warmUpTask.reset();
    startWarmUp("cache re-warm");
    EXPECT_EQ(warmUpStatus(), "waiting for execution gate");
    // The retry comes due now, while the re-warm is still waiting for the gate. The gate is
    // released only after that, so the two really overlap.
    clock_.advance(60);
    executor_->runUntilIdle();
    letGo.set_value();
    gateHolder.wait();
    settle();
    // No "primary warm-up retry" among the sources: the retry was dropped, not put off until the
    // re-warm had ended.
    EXPECT_EQ(sources(), (std::vector<std::string>{"startup warm-up", "cache re-warm"}));
}

TEST_F(WarmUp, TheSettingSwitchesOffWarmUpsChecksAndTheCopy) {
    resetState();
    settings_->set("CorvaneDisableOCRWarmUp", true);
    // Gives the restore below something to put back, so that a missing cache folder shows it was
    // switched off.
    addEntry(copyBuild(), "bundle/a");
    startWarmUp("startup warm-up");
    EXPECT_EQ(warmUpStatus(), "disabled");
    EXPECT_FALSE(state().warmUpTask);
    startCacheMonitoring();
    EXPECT_FALSE(state().cacheMonitorTask);
    restoreCacheCopyIfNeeded();
    EXPECT_FALSE(fs::exists(cacheBuild()));
    EXPECT_EQ(recognizer_->callCount(), 0U);
}

TEST_F(WarmUp, TheLaunchArgumentSwitchesItOffToo) {
    EXPECT_TRUE(warmUpEnabled(false, {"corvane"}));
    EXPECT_FALSE(warmUpEnabled(false, {"corvane", "--disable-ocr-warm-up"}));
    EXPECT_FALSE(warmUpEnabled(true, {"corvane"}));
    // The argument has to match as a whole; with a value attached it has no effect.
    EXPECT_TRUE(warmUpEnabled(false, {"corvane", "--disable-ocr-warm-up=no"}));
}

TEST_F(WarmUp, MissingEntriesArePutBackBeforeTheReadingAndNewOnesSavedAfterIt) {
    addEntry(copyBuild(), "bundle/a");
    addEntry(cacheBuild(), "bundle/b");
    recognizer_->enqueue(FakeRecognizer::Action([this](const FakeRecognizer::Call&, std::stop_token) {
        // Checked inside the reading, because afterwards it could no longer be told whether the
        // entry came back before or after it.
        EXPECT_TRUE(fs::exists(cacheBuild() / "bundle/a")) << "restored before the reading";
        addEntry(cacheBuild(), "bundle/c");  // compiled by this reading
        return FakeRecognizer::observations({"text"});
    }));
    ASSERT_TRUE(warmUp());
    EXPECT_TRUE(fs::exists(copyBuild() / "bundle/b"));
    EXPECT_TRUE(fs::exists(copyBuild() / "bundle/c"));
    const auto cacheLog = logged("RecognitionCache");
    ASSERT_EQ(cacheLog.size(), 2U);
    EXPECT_TRUE(cacheLog[0].starts_with("Put 1 cache entries back from the copy in ")) << cacheLog[0];
    // The counts follow from the setup: the copy starts with a, the cache with b. Restoring a
    // makes the cache a and b, the reading adds c, and saving b and c brings both sides to 3.
    EXPECT_TRUE(cacheLog[1].starts_with("Saved 2 new cache entries to the copy: cache 3, copy 3, ")) << cacheLog[1];
    EXPECT_TRUE(cacheLog[1].ends_with(" KB, matches true")) << cacheLog[1];
    // The reading succeeded with the restored entries in place, so a later failure is no longer
    // blamed on the restore.
    EXPECT_FALSE(state().cacheMonitor.isRestoreUnread);
}

TEST_F(WarmUp, AReadingThatFailsRightAfterARestoreDeletesCacheAndCopyAndWarmsUpAgain) {
    addEntry(copyBuild(), "bundle/a");
    // The restored entries are what breaks the recognizer: it works again once they are gone.
    recognizer_->setFallbackOutcome(FakeRecognizer::Action([this](const FakeRecognizer::Call&, std::stop_token) {
        // Fails as long as the restored entry exists. Deleting just the cache would not be enough,
        // since the next warm-up would put the entry back from the copy.
        if (fs::exists(cacheBuild() / "bundle/a")) platform::vision::makeVNError(platform::vision::VNErrorInternalError)->raise();
        return FakeRecognizer::observations({"text"});
    }));
    ASSERT_TRUE(warmUp());
    // The second warm-up is started by the failure of the first and not by the test, so the test
    // waits until both have left a record.
    ASSERT_TRUE(pumpUntil([this] { return sources().size() == 2; }));
    settle();

    EXPECT_EQ(sources(), (std::vector<std::string>{"startup warm-up", "cache copy reset"}));
    const auto cacheLog = logged("RecognitionCache");
    EXPECT_NE(std::find(cacheLog.begin(), cacheLog.end(),
                        "A reading failed right after the cache copy was put back; deleting the cache and the copy"),
              cacheLog.end());
    EXPECT_FALSE(fs::exists(home_ / "app.corvane.Corvane/RecognitionCacheCopy" / build() / "bundle/a"));
    EXPECT_EQ(warmUpStatus(), "completed");
}

TEST_F(WarmUp, AFailureWithoutARestoreLeavesTheCopyAloneAndIsRetried) {
    addEntry(copyBuild(), "bundle/a");
    // Cache and copy hold the same entry, so nothing is restored and the failure cannot be put
    // down to the copy.
    addEntry(cacheBuild(), "bundle/a");
    recognizer_->setFallbackOutcome(platform::vision::makeVNError(platform::vision::VNErrorInternalError));
    ASSERT_TRUE(warmUp());
    EXPECT_EQ(warmUpStatus(), "failed");
    EXPECT_TRUE(fs::exists(copyBuild() / "bundle/a"));
    EXPECT_TRUE(state().warmUpRetryTask && state().warmUpRetryTask->isActive());
}

TEST_F(WarmUp, AFailureNoOtherAttemptCanCureIsNeverRetried) {
    // An invalid image would fail the same way on each try, unlike the internal error used in the
    // tests above, so no retry is scheduled.
    recognizer_->setFallbackOutcome(platform::vision::makeVNError(platform::vision::VNErrorInvalidImage));
    ASSERT_TRUE(warmUp());
    EXPECT_EQ(warmUpStatus(), "failed");
    EXPECT_FALSE(state().warmUpRetryTask);
}

TEST_F(WarmUp, AVanishedCacheIsPutBackFromTheCopyByThePeriodicCheck) {
    recognizer_->setFallbackOutcome(compilingReading());
    ASSERT_TRUE(warmUp());
    startCacheMonitoring();
    // Removes the cache alone. The copy still has the entry saved after the warm-up, so the check
    // at 300 s can restore it without another reading.
    fs::remove_all(cacheBuild());
    advance(300);
    EXPECT_TRUE(fs::exists(cacheBuild() / "bundle/a"));
    EXPECT_EQ(sources(), std::vector<std::string>{"startup warm-up"});
}

TEST_F(WarmUp, ACacheGoneWithItsCopyIsRewarmedAtMostOnceAnHour) {
    recognizer_->setFallbackOutcome(compilingReading());
    ASSERT_TRUE(warmUp());
    startCacheMonitoring();

    systemDeletesCacheAndCopy();
    // Counted from the start of monitoring: the check at 300 s re-warms, the one at 600 s comes
    // just 300 s later and is held back, and at 3900 s a full 3600 s have passed since the
    // re-warm.
    advance(300);
    EXPECT_EQ(sources(), (std::vector<std::string>{"startup warm-up", "cache re-warm"}));

    systemDeletesCacheAndCopy();
    advance(300);
    EXPECT_EQ(sources().size(), 2U) << "the last re-warm was less than an hour ago";
    advance(3300);
    EXPECT_EQ(sources().size(), 3U);
}

// A recognizer that keeps no compiled cache (Tesseract, so every Linux desktop) leaves it
// missing right after each warm-up. Filled and vanished later, by whatever wrote it, it must
// not start a re-warm every hour that can never fill it.
TEST_F(WarmUp, ACacheMissingRightAfterAWarmUpIsNeverRewarmed) {
    // Returns text without writing a cache entry, unlike compilingReading().
    recognizer_->setFallbackOutcome(FakeRecognizer::observations({"text"}));
    ASSERT_TRUE(warmUp());
    ASSERT_FALSE(fs::exists(cacheBuild()));
    startCacheMonitoring();

    // The cache has to be seen filled once before it vanishes; otherwise the checks would have no
    // loss to react to.
    addEntry(cacheBuild(), "bundle/a");
    advance(300);  // the check finds the cache filled
    ASSERT_TRUE(fs::exists(cacheBuild() / "bundle/a"));
    systemDeletesCacheAndCopy();
    advance(300);
    // Goes past the one-hour limit, so that limit cannot be what holds the re-warm back.
    advance(3600);
    EXPECT_EQ(sources(), std::vector<std::string>{"startup warm-up"});
}

TEST_F(WarmUp, AWakeChecksTheCache30SecondsLater) {
    recognizer_->setFallbackOutcome(compilingReading());
    ASSERT_TRUE(warmUp());
    startCacheMonitoring();
    ASSERT_EQ(desktop_.wake->observers.size(), 1U);
    systemDeletesCacheAndCopy();
    desktop_.wake->wake();
    // Nothing may happen at 29 s, and the check runs at 30 s. The periodic check is due only at
    // 300 s, so the re-warm is the work of the wake.
    advance(29);
    EXPECT_EQ(sources().size(), 1U);
    advance(1);
    EXPECT_EQ(sources(), (std::vector<std::string>{"startup warm-up", "cache re-warm"}));
}

// The compiled-in sample, read by the real recognizer the program installs.
TEST_F(WarmUp, TheSampleIsReadOnThePrimaryPathByTheRealRecognizer) {
    // Both scopes are opened before the real back end is installed, so that leaving the test puts
    // the earlier recognizer and analyzer back.
    const platform::vision::ScopedDefaultRecognizer restore(nullptr);
    const platform::vision::ScopedDefaultImageAnalyzer restoreAnalyzer(nullptr);
    const auto backEnd = platform::vision::installTesseractBackEnd();
    settings_->set("RecognitionLanguage", std::string("en-US"));
    ASSERT_TRUE(warmUp());
    EXPECT_EQ(warmUpStatus(), "completed");
    ASSERT_TRUE(state().warmUpDiagnostics);
    // Asked in addition to the status, so that the result rests on the attempt the record says was
    // run.
    EXPECT_TRUE(state().warmUpDiagnostics->didRunPrimaryPath());
}

}  // namespace
}  // namespace corvane::pipeline::TextRecognition
