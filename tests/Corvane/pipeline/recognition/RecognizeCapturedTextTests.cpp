/*
 * Feeds screenshot files to the text handler and checks what reaches the clipboard, the HUD, the
 * alerts and the stored diagnostics record. A test chooses settings, queues answers in the fake
 * recognizer or analyzer, and then calls read(), so the answers have to be queued first. English
 * captures go to the recognizer with the analyzer as a fallback, while Japanese and Korean ones
 * start at the analyzer unless the system is 13. The recognition state, the line-break override
 * and the execution gate are shared by the whole process, so the fixtures clear or release them
 * between tests. The closing test replaces both fakes with Tesseract.
 */
#include "Corvane/pipeline/capture/CaptureLineBreaksOverride.h"
#include "Corvane/pipeline/recognition/ReadCaptureFile.h"
#include "Corvane/pipeline/recognition/RecognizeCapturedText.h"
#include "Corvane/pipeline/recognition/RecognizeUserImage.h"
#include "Corvane/pipeline/recovery/WarmUpState.h"
#include "Corvane/pipeline/settings/SettingsKeys.h"
#include "TextRecognitionSupport/CaptureActivity.h"
#include "TextRecognitionSupport/RecognitionExecutionGate.h"
#include "platform/foundation/CancellationError.h"
#include "platform/foundation/CapabilityProfile.h"
#include "platform/vision/DefaultImageAnalyzer.h"
#include "platform/vision/VNError.h"
#include "platform/vision/fake/FakeImageAnalyzer.h"
#include "platform/vision/fake/FakeRecognizer.h"
#include "platform/vision/tesseract/TesseractBackEnd.h"
#include "tests/Corvane/helpers/PngFixtures.h"
#include "tests/support/CaseName.h"
#include "tests/support/ModelCacheFolders.h"
#include "tests/support/WorkerFaults.h"
#include "tests/support/pipeline/DesktopFixture.h"
#include "tests/support/screentext/ScreenTextImage.h"

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <atomic>
#include <chrono>
#include <functional>
#include <optional>
#include <ostream>
#include <stop_token>
#include <thread>
#include <utility>

namespace corvane::pipeline {
namespace {

namespace fs = std::filesystem;
using platform::vision::FakeImageAnalyzer;
using platform::vision::FakeRecognizer;
using platform::vision::makeVNError;

// Common ground for the capture tests: a desktop with a decodable capture file, clean recognition
// state, and fakes installed as the default recognizer and analyzer.
class CaptureReading : public test::DesktopTest {
protected:
    CaptureReading() {
        // Recognition state outlives a test, so it is cleared on the way in as well as on the way
        // out; otherwise a record left by another test could satisfy a check here.
        TextRecognition::resetState();
        // The override is a global too. The last test of this file leaves it at false, which would
        // beat the setting in whatever ran next.
        captureLineBreaksOverride.reset();
        // English selects the recognizer route. Tests of the analyzer route overwrite this before
        // they read.
        settings_->set("RecognitionLanguage", std::string("en-US"));
        // The file has to decode for a reading to start, but what the picture shows doesn't
        // matter, since the fakes answer from what was queued.
        test::writeFile(captureFile_, test::qtPngWithText({}));
    }
    // Runs before the members are destroyed, so the state is cleared while the fakes are still
    // installed.
    ~CaptureReading() override { TextRecognition::resetState(); }

    // Hands the capture file to the text handler and runs the main loop until it is done.
    bool read(const fs::path& file) { return runCaptureHandler(recognizeCapturedText, file); }
    // True means that the handler finished, not that it found text: the failure tests below expect
    // true as well.
    bool read() { return read(captureFile_); }

    // Empty optional means no string was put on the pasteboard. A blank string would still count
    // as content, which is what the tests for blank readings rely on.
    std::optional<QString> clipboard() const { return desktop_.pasteboard->string(); }
    // Refers to the live state, so the next reading can change what it shows. Copy the value to
    // compare it across readings, as the cancellation test does.
    const std::optional<RecognitionDiagnostics>& lastDiagnostics() const {
        return TextRecognition::state().lastDiagnostics;
    }

    // An error that makes the text-request route turn to the image analyzer, provided the system
    // has one.
    static platform::ErrorPtr recoverableError() { return makeVNError(platform::vision::VNErrorInternalError); }

    fs::path captureFile_ = home_ / "screen_latest.png";
    // Places the cache and its backup copy under the test's own home folder, so entries added or
    // deleted by a test stay inside it.
    test::ModelCacheFolders cache_{home_.path()};
    // Each fake is declared before the scoped object that installs it. Members are destroyed in
    // reverse, so the installation is undone before the fixture lets go of the fake.
    std::shared_ptr<FakeRecognizer> recognizer_ = std::make_shared<FakeRecognizer>();
    platform::vision::ScopedDefaultRecognizer installedRecognizer_{recognizer_};
    std::shared_ptr<FakeImageAnalyzer> analyzer_ = std::make_shared<FakeImageAnalyzer>();
    platform::vision::ScopedDefaultImageAnalyzer installedAnalyzer_{analyzer_};
};

// With no override and no line setting written by the test, the break between the two lines stays
// in the delivered text.
TEST_F(CaptureReading, TextFoundIsLaidOutAndDeliveredAndItsRecordKept) {
    recognizer_->enqueueLines({"First line of the capture", "second line"});
    ASSERT_TRUE(read());
    EXPECT_EQ(clipboard(), QStringLiteral("First line of the capture\nsecond line"));
    EXPECT_EQ(hudLabels(), QStringList{"Copied to Clipboard"});
    ASSERT_TRUE(lastDiagnostics());
    EXPECT_EQ(lastDiagnostics()->outcome, "succeeded");
    // A reading that the recognizer completes doesn't consult the analyzer.
    EXPECT_EQ(analyzer_->callCount(), 0U);
}

// One combination of the capture's own choice and the stored setting, with the text it should
// give.
struct LineBreakCase {
    const char* name;
    // Empty means that the capture made no choice and the setting decides. False is a real choice,
    // to join, and must not be taken for an absent one.
    std::optional<bool> captureChoice;
    bool setting;
    const char* expected;
};

class LineBreakChoice : public CaptureReading, public ::testing::WithParamInterface<LineBreakCase> {};

TEST_P(LineBreakChoice, TheCapturesOwnChoiceWinsOverTheSetting) {
    // Has to be set before read(), because the layout takes place during that call.
    captureLineBreaksOverride = GetParam().captureChoice;
    settings_->set("LineSettings", GetParam().setting);
    recognizer_->enqueueLines({"A sentence that goes", "on to the next line."});
    ASSERT_TRUE(read());
    EXPECT_EQ(clipboard(), QString::fromUtf8(GetParam().expected));
}

// The last two rows put the sources at odds. With the override false and the setting true, the
// lines are joined by a space; with the values swapped, the newline stays.
INSTANTIATE_TEST_SUITE_P(
    Choices, LineBreakChoice,
    ::testing::Values(
        LineBreakCase{"SettingKeeps", std::nullopt, true, "A sentence that goes\non to the next line."},
        LineBreakCase{"SettingJoins", std::nullopt, false, "A sentence that goes on to the next line."},
        LineBreakCase{"CaptureJoinsOverSetting", false, true, "A sentence that goes on to the next line."},
        LineBreakCase{"CaptureKeepsOverSetting", true, false, "A sentence that goes\non to the next line."}),
    test::CaseName());

// Nothing is queued, and the fake then reports no lines rather than an error, so the outcome is
// "no text" and not a failure.
TEST_F(CaptureReading, NoLinesSayNoTextAndStillKeepTheRecord) {
    ASSERT_TRUE(read());
    EXPECT_FALSE(clipboard());
    EXPECT_EQ(hudLabels(), QStringList{"No Text Detected"});
    ASSERT_TRUE(lastDiagnostics());
    EXPECT_EQ(lastDiagnostics()->outcome, "no text");
}

// A reading that holds characters but nothing visible once it is laid out.
struct BlankCase {
    const char* name;
    const char* language;  // "ja-JP": the analyzer's transcript; else the recognizer's lines
    // The recognizer takes all of these as separate lines. The analyzer gives one transcript, so
    // its rows hold a single string with any breaks inside it.
    std::vector<std::string> read;
    bool keepLineBreaks;
};

class BlankReading : public CaptureReading, public ::testing::WithParamInterface<BlankCase> {};

TEST_P(BlankReading, IsNoTextRatherThanAClipboardOfSpaces) {
    settings_->set("RecognitionLanguage", std::string(GetParam().language));
    settings_->set("LineSettings", GetParam().keepLineBreaks);
    // The std::string makes this a comparison of characters; two plain char pointers would be
    // compared by address.
    if (GetParam().language == std::string("ja-JP")) {
        // Needs at least one entry in the row, since front() on an empty vector is undefined.
        analyzer_->enqueue(GetParam().read.front());
    } else {
        recognizer_->enqueueLines(GetParam().read);
    }
    ASSERT_TRUE(read());
    EXPECT_FALSE(clipboard());
    EXPECT_EQ(hudLabels(), QStringList{"No Text Detected"});
    // Counts captures, not lines: the BlankLines row reads two blank lines and still adds one.
    EXPECT_EQ(SettingsKeys::textNoDetectedCount().value(), 1);
}

// Both routes are covered, with breaks kept and joined, because the text can turn blank at
// different stages. AnalyzerSpaces contains U+3000, the ideographic space, so a test for ASCII
// blanks alone would let it through to the clipboard.
INSTANTIATE_TEST_SUITE_P(
    Readings, BlankReading,
    ::testing::Values(
        // Lines of blanks never get past the recognizer's lines.
        BlankCase{"BlankLines", "en-US", {"   ", " \t "}, true},
        // A dash and a space at the end of a line are a hyphenation the layout drops, so
        // these lines are laid out as blanks.
        BlankCase{"DashLinesLaidOutAsBlanks", "en-US", {" - ", "- "}, true},
        BlankCase{"DashLinesJoinedAsBlanks", "en-US", {" - ", "- "}, false},
        BlankCase{"AnalyzerSpaces", "ja-JP", {" \u3000 "}, true},
        BlankCase{"AnalyzerBlankLinesKept", "ja-JP", {" \n\t\n "}, true},
        BlankCase{"AnalyzerBlankLinesJoined", "ja-JP", {"\n \n"}, false}),
    test::CaseName());

// The path names a file that was not created. The recognizer isn't reached, yet a diagnostics
// record is still left behind.
TEST_F(CaptureReading, AnUnreadableFileEndsInTheFailureAndNothingElse) {
    ASSERT_TRUE(read(home_ / "missing.png"));
    EXPECT_FALSE(clipboard());
    EXPECT_EQ(recognizer_->callCount(), 0U);
    ASSERT_TRUE(lastDiagnostics());
}

// What stands at the capture file's place instead of a picture the screenshot tool wrote.
struct RefusedFileCase {
    const char* name;
    // Runs after the fixture has written a valid PNG at this path, so it must either alter that
    // file or remove it first.
    std::function<void(const fs::path&)> put;
};

class RefusedCaptureFile : public CaptureReading, public ::testing::WithParamInterface<RefusedFileCase> {};

// The file is turned down before either engine is called, and the user sees one alert.
TEST_P(RefusedCaptureFile, EndsInTheFailureAlertWithoutAReading) {
    GetParam().put(captureFile_);
    ASSERT_TRUE(read());
    EXPECT_FALSE(clipboard());
    EXPECT_EQ(recognizer_->callCount(), 0U);
    EXPECT_EQ(analyzer_->callCount(), 0U);
    // An assertion rather than an expectation, because the next line indexes the first alert.
    ASSERT_EQ(desktop_.alerts->shown.size(), 1U);
    EXPECT_EQ(desktop_.alerts->shown[0].messageText, QStringLiteral("Text Recognition Failed"));
}

INSTANTIATE_TEST_SUITE_P(
    Files, RefusedCaptureFile,
    ::testing::Values(
        // A picture with a long tail of zeros, which costs no disk space.
        RefusedFileCase{"LargerThanAnyCapture", [](const fs::path& file) {
                            // One byte over the limit, the smallest size that must be refused. The
                            // PNG data at the front stays intact, so the length is the only thing
                            // wrong with the file.
                            fs::resize_file(file, kMaximumCaptureFileSize + 1);
                        }},
        RefusedFileCase{"ADevice", [](const fs::path& file) {
                            // The fixture's PNG has to go first, since a symlink can't be created
                            // over an existing name. The link also means that the check has to
                            // look at the target, not just at the entry in the folder.
                            fs::remove(file);
                            fs::create_symlink("/dev/null", file);
                        }},
        // Nobody writes to it: reading it would wait for ever.
        RefusedFileCase{"APipe", [](const fs::path& file) {
                            // mkfifo fails with EEXIST while the PNG is there.
                            fs::remove(file);
                            ASSERT_EQ(::mkfifo(file.c_str(), 0600), 0);
                        }}),
    test::CaseName());

// The blanks at both ends are trimmed and, with the setting off, the inner newline becomes a
// space, which leaves one line of text.
TEST_F(CaptureReading, AFailureTheImageAnalyzerCuresDeliversItsTrimmedText) {
    recognizer_->setFallbackOutcome(recoverableError());
    analyzer_->enqueue(std::string("  Read by the analyzer\nin two lines \n"));
    settings_->set("LineSettings", false);
    ASSERT_TRUE(read());
    EXPECT_EQ(clipboard(), QStringLiteral("Read by the analyzer in two lines"));
    ASSERT_TRUE(lastDiagnostics());
    EXPECT_EQ(lastDiagnostics()->outcome, "recovered");
    // The fallback is recorded as the last attempt of the same reading, after the text requests
    // that failed.
    EXPECT_EQ(lastDiagnostics()->attempts.back().api, "VisionKit fallback");
}

// No transcript is queued, so the analyzer's single call yields nothing to deliver. The attempt is
// recorded all the same.
TEST_F(CaptureReading, AFailureTheAnalyzerCannotCureEndsInTheTextRequestsFailure) {
    recognizer_->setFallbackOutcome(recoverableError());
    ASSERT_TRUE(read());
    EXPECT_FALSE(clipboard());
    EXPECT_EQ(analyzer_->callCount(), 1U);
    ASSERT_TRUE(lastDiagnostics());
    EXPECT_EQ(lastDiagnostics()->attempts.back().api, "VisionKit fallback");
}

TEST_F(CaptureReading, BeforeSystem14ThereIsNoAnalyzerToFallBackOn) {
    // Applies until the end of the test's scope, so it has to be in place before the capture is
    // read.
    const platform::ScopedCapabilityProfile system13(platform::CapabilityProfile{13});
    recognizer_->setFallbackOutcome(recoverableError());
    ASSERT_TRUE(read());
    EXPECT_EQ(analyzer_->callCount(), 0U);
    EXPECT_FALSE(clipboard());
}

// The leading and trailing spaces survive here, unlike in the fallback test above, while the
// newline between the lines still becomes a space.
TEST_F(CaptureReading, JapaneseIsReadByTheAnalyzerAloneWithItsLinesJoinedBySpaces) {
    settings_->set("RecognitionLanguage", std::string("ja-JP"));
    settings_->set("LineSettings", false);
    analyzer_->enqueue(std::string(" 一行目\n二行目 "));
    ASSERT_TRUE(read());
    EXPECT_EQ(clipboard(), QStringLiteral(" 一行目 二行目 ")) << "this route does not trim";
    EXPECT_EQ(recognizer_->callCount(), 0U);
    ASSERT_TRUE(lastDiagnostics());
    EXPECT_EQ(lastDiagnostics()->route, "I");
}

// Both engines fail. The recognizer's error would normally lead to the analyzer, but it has
// already been tried for this capture, so its count stays at one.
TEST_F(CaptureReading, AnAnalyzerErrorHandsTheCaptureToTheTextRequestsWithoutASecondAnalyzerTry) {
    settings_->set("RecognitionLanguage", std::string("ko-KR"));
    analyzer_->enqueue(makeVNError(platform::vision::VNErrorInternalError));
    recognizer_->setFallbackOutcome(recoverableError());
    ASSERT_TRUE(read());
    EXPECT_EQ(analyzer_->callCount(), 1U);
    EXPECT_GT(recognizer_->callCount(), 0U);
    EXPECT_FALSE(clipboard());
}

// The analyzer's route lets through only errors of ours; whatever else it throws ends the
// capture in the failure alert, and the capture is done, so the next one runs.
class FaultyAnalyzer : public CaptureReading, public ::testing::WithParamInterface<test::WorkerFault> {};

TEST_P(FaultyAnalyzer, EndsTheCaptureInFailureAndTheNextOneRuns) {
    settings_->set("RecognitionLanguage", std::string("ja-JP"));
    // raise() throws, so the return below it is not reached; it gives the lambda the string result
    // that an analyzer action must have.
    analyzer_->enqueue(FakeImageAnalyzer::Action([raise = GetParam().raise](std::stop_token) {
        raise();
        return std::string();
    }));
    // Created before the reading so that the error logged on the way is captured.
    const platform::LogCapture log;
    ASSERT_TRUE(read()) << "the capture is done";
    EXPECT_FALSE(clipboard());
    ASSERT_EQ(desktop_.alerts->shown.size(), 1U);
    EXPECT_EQ(desktop_.alerts->shown[0].messageText, QStringLiteral("Text Recognition Failed"));
    EXPECT_TRUE(test::errorLogged(log, GetParam().logged));

    // A second capture on the same route shows that the exception left nothing behind that blocks
    // later readings.
    analyzer_->enqueue(std::string("次の行"));
    ASSERT_TRUE(read());
    EXPECT_EQ(clipboard(), QStringLiteral("次の行"));
}

INSTANTIATE_TEST_SUITE_P(Faults, FaultyAnalyzer, ::testing::ValuesIn(test::workerFaults()), test::CaseName());

// The language alone doesn't choose the route: Japanese falls to the recognizer when the system
// offers no analyzer.
TEST_F(CaptureReading, JapaneseOnSystem13GoesToTheTextRequests) {
    const platform::ScopedCapabilityProfile system13(platform::CapabilityProfile{13});
    settings_->set("RecognitionLanguage", std::string("ja-JP"));
    recognizer_->enqueueLines({"text"});
    ASSERT_TRUE(read());
    EXPECT_EQ(analyzer_->callCount(), 0U);
    EXPECT_EQ(clipboard(), QStringLiteral("text"));
}

TEST_F(CaptureReading, AnUndecodableCaptureOnTheAnalyzerRouteFailsWithoutTakingTheGate) {
    settings_->set("RecognitionLanguage", std::string("zh-Hans"));
    // Replaces the fixture's PNG with bytes that don't decode. The file itself can be read, so the
    // failure comes at decoding, before either engine is called.
    test::writeFile(captureFile_, "not an image");
    ASSERT_TRUE(read());
    EXPECT_EQ(analyzer_->callCount(), 0U);
    EXPECT_EQ(recognizer_->callCount(), 0U);
    ASSERT_TRUE(lastDiagnostics());
}

// ---- A cancelled reading ----------------------------------------------------------------

enum class CancelledWhile { waitingForTheGate, reading, theReadingEnds };

// Names the moment at which the stop request reaches the reading.
struct CancelCase {
    const char* name;
    CancelledWhile when;
};

// Found by GoogleTest through argument-dependent lookup, so a failing case is printed by its name
// and not as raw bytes.
void PrintTo(const CancelCase& row, std::ostream* out) { *out << row.name; }

// Adds a gate token that a test can hold to keep a reading waiting.
class CancelledReading : public CaptureReading, public ::testing::WithParamInterface<CancelCase> {
protected:
    ~CancelledReading() override {
        // Covers a test that stopped at a failed assertion while holding the gate. The gate is
        // shared by the process, so a token left unreleased would block later readings.
        if (heldGate_) RecognitionExecutionGate::shared().release(*heldGate_);
    }

    // The gate taken as another reading would, from a worker.
    void holdTheGate() {
        // The empty stop token means this wait can't be cancelled. Joining at once ensures that
        // the token is stored before the test goes on.
        std::thread([this] { heldGate_ = RecognitionExecutionGate::shared().acquire({}); }).join();
    }

    std::optional<RecognitionExecutionGate::Token> heldGate_;
};

// Nothing in the program cancels a reading, but one that is cancelled ends quietly wherever
// it was: no text, no HUD, no alert, the record of the reading before it kept, and the gate
// free for the next one.
TEST_P(CancelledReading, ShowsNothingAndKeepsThePreviousRecord) {
    // Gives the test an earlier clipboard text, HUD and record, so that a cancelled reading which
    // overwrites any of them is noticed.
    recognizer_->enqueueLines({"An earlier capture"});
    ASSERT_TRUE(read());
    // Plain auto makes a copy here, although the accessor returns a reference; a reference would
    // follow the state and make the later comparison meaningless.
    const auto earlier = lastDiagnostics();
    ASSERT_TRUE(earlier);
    const auto hudsBefore = hudLabels();

    std::stop_source stop;
    // Atomic because the fake sets it during the reading while the test's thread polls it.
    std::atomic<bool> reading = false;
    switch (GetParam().when) {
        case CancelledWhile::waitingForTheGate:
            holdTheGate();
            break;
        case CancelledWhile::reading:
            recognizer_->enqueue(FakeRecognizer::Action(
                [&](const FakeRecognizer::Call&,
                    std::stop_token token) -> std::vector<platform::vision::RecognizedTextObservation> {
                    // Tells the test that the reading is under way. The action then stays busy
                    // until the stop arrives, so the cancellation is sure to land in the middle.
                    reading = true;
                    while (!token.stop_requested()) std::this_thread::sleep_for(std::chrono::milliseconds(1));
                    throw platform::CancellationError();
                }));
            break;
        case CancelledWhile::theReadingEnds:
            recognizer_->enqueue(FakeRecognizer::Action([&](const FakeRecognizer::Call&, std::stop_token) {
                // The stop comes from inside the recognizer, which still returns its lines
                // normally. No exception reports the cancellation, so the token has to be checked
                // again before delivery.
                stop.request_stop();
                return FakeRecognizer::observations({"Read, but too late"});
            }));
            break;
    }
    std::atomic<bool> ended = false;
    // Runs beside the test's thread, which has to stay free to run the executor. The function is
    // called directly because read() has no way to pass in a stop token.
    std::thread worker([&] {
        TextRecognition::recognizeAndDeliver(readCaptureFile(captureFile_), true, nullptr, stop.get_token());
        ended = true;
    });
    // Uses EXPECT because a failed ASSERT would leave the lambda before the stop request, and the
    // worker would then have nothing to end its wait.
    const auto cancelWhen = [&](const std::function<bool()>& ready) {
        EXPECT_TRUE(executor_->runUntil(ready, std::chrono::seconds(20)));
        stop.request_stop();
    };
    // The third moment has no branch, since its fake requests the stop itself.
    if (GetParam().when == CancelledWhile::waitingForTheGate) {
        // The test holds the gate, so a waiter count of one means that the worker has reached it
        // and is queued.
        cancelWhen([] { return RecognitionExecutionGate::shared().waiterCount() == 1; });
    } else if (GetParam().when == CancelledWhile::reading) {
        cancelWhen([&] { return reading.load(); });
    }
    const bool endedInTime = executor_->runUntil([&] { return ended.load(); }, std::chrono::seconds(20));
    // Joined before the result is asserted: leaving the test with a joinable std::thread would
    // call std::terminate, and the worker uses locals of this function by reference.
    worker.join();
    ASSERT_TRUE(endedInTime);
    // Lets work still queued for the main thread run, so that a late HUD or clipboard change would
    // show up in the checks below.
    executor_->runUntilIdle();

    EXPECT_EQ(clipboard(), QStringLiteral("An earlier capture"));
    EXPECT_EQ(hudLabels(), hudsBefore);
    EXPECT_TRUE(desktop_.alerts->shown.empty());
    ASSERT_TRUE(lastDiagnostics());
    // The same incident ID means that the record is still the earlier one and not a new record
    // with similar contents.
    EXPECT_EQ(lastDiagnostics()->incidentID, earlier->incidentID);

    // Exchanging the token for an empty optional keeps the destructor from releasing it a second
    // time. In the two cases that don't hold the gate there is nothing to release.
    if (heldGate_) RecognitionExecutionGate::shared().release(*std::exchange(heldGate_, std::nullopt));
    recognizer_->enqueueLines({"The next capture"});
    ASSERT_TRUE(read());
    EXPECT_EQ(clipboard(), QStringLiteral("The next capture"));
}

INSTANTIATE_TEST_SUITE_P(Moments, CancelledReading,
                         ::testing::Values(CancelCase{"WaitingForTheGate", CancelledWhile::waitingForTheGate},
                                           CancelCase{"Reading", CancelledWhile::reading},
                                           CancelCase{"AsTheReadingEnds", CancelledWhile::theReadingEnds}),
                         test::CaseName());

// ---- The backup copy of the model cache around a reading ------------------------------

TEST_F(CaptureReading, MissingCacheEntriesArePutBackBeforeTheReadingAndNewOnesSavedAfterIt) {
    // The copy starts with a and the cache with b. One entry, a, is put back before the reading,
    // which then adds c. The cache now holds a, b and c while the copy has only a, so two entries
    // are saved and both sides end with three.
    const platform::LogCapture log;
    test::ModelCacheFolders::addEntry(cache_.copyBuild(), "bundle/a");
    test::ModelCacheFolders::addEntry(cache_.cacheBuild(), "bundle/b");
    bool restoredBeforeReading = false;
    recognizer_->enqueue(FakeRecognizer::Action([&](const FakeRecognizer::Call&, std::stop_token) {
        // Checked inside the recognizer's action, because after the reading it would no longer be
        // clear when the entry came back.
        restoredBeforeReading = fs::exists(cache_.cacheBuild() / "bundle/a");
        test::ModelCacheFolders::addEntry(cache_.cacheBuild(), "bundle/c");  // compiled by this reading
        return FakeRecognizer::observations({"text"});
    }));
    ASSERT_TRUE(read());
    EXPECT_EQ(clipboard(), QStringLiteral("text"));
    EXPECT_TRUE(restoredBeforeReading);
    EXPECT_TRUE(fs::exists(cache_.copyBuild() / "bundle/b"));
    EXPECT_TRUE(fs::exists(cache_.copyBuild() / "bundle/c"));
    const auto cacheLog = test::loggedIn(log, "RecognitionCache");
    ASSERT_EQ(cacheLog.size(), 2U);
    EXPECT_TRUE(cacheLog[0].starts_with("Put 1 cache entries back from the copy in ")) << cacheLog[0];
    EXPECT_TRUE(cacheLog[1].starts_with("Saved 2 new cache entries to the copy: cache 3, copy 3, ")) << cacheLog[1];
}

// The same entry is on both sides, so there is nothing to put back beforehand and nothing to save
// afterwards.
TEST_F(CaptureReading, ASuccessThatAddsNoCacheEntriesLogsNothing) {
    const platform::LogCapture log;
    test::ModelCacheFolders::addEntry(cache_.copyBuild(), "bundle/a");
    test::ModelCacheFolders::addEntry(cache_.cacheBuild(), "bundle/a");
    recognizer_->enqueueLines({"text"});
    ASSERT_TRUE(read());
    EXPECT_EQ(clipboard(), QStringLiteral("text"));
    EXPECT_EQ(test::loggedIn(log, "RecognitionCache"), std::vector<std::string>{});
}

// The entry exists only in the copy, so this reading begins with a restore. The failure that
// follows removes the entry from both places, and the log holds one line for each step.
TEST_F(CaptureReading, AFailureRightAfterARestoreDeletesCacheAndCopyAndWarmsUpAfresh) {
    const platform::LogCapture log;
    test::ModelCacheFolders::addEntry(cache_.copyBuild(), "bundle/a");
    recognizer_->setFallbackOutcome(recoverableError());
    ASSERT_TRUE(read());
    EXPECT_FALSE(clipboard());
    EXPECT_FALSE(fs::exists(cache_.copyBuild()));
    EXPECT_FALSE(fs::exists(cache_.cacheBuild() / "bundle/a"));
    const auto cacheLog = test::loggedIn(log, "RecognitionCache");
    ASSERT_EQ(cacheLog.size(), 2U);
    EXPECT_TRUE(cacheLog[0].starts_with("Put 1 cache entries back from the copy in ")) << cacheLog[0];
    EXPECT_EQ(cacheLog[1], "A reading failed right after the cache copy was put back; deleting the cache and the copy");
    // Asserted before the wait below, whose condition dereferences the task.
    ASSERT_TRUE(TextRecognition::state().warmUpTask) << "a fresh warm-up";

    // The warm-up reads on a worker that waits for the main thread now and then.
    ASSERT_TRUE(executor_->runUntil([] { return TextRecognition::state().warmUpTask->isFinished(); },
                                    std::chrono::seconds(20)));
    // Read after the task has finished, since the diagnostics are a result of the warm-up.
    ASSERT_TRUE(TextRecognition::state().warmUpDiagnostics);
    EXPECT_NE(TextRecognition::state().warmUpDiagnostics->configuration.find("Source: cache copy reset;"),
              std::string::npos);
}

// Keys are lower-cased and lose their region. Chinese keeps its script, so zh-Hant-TW becomes
// zh-hant and stays apart from zh-hans, while en-US shrinks to "en-" with the hyphen kept.
TEST(LanguageKeys, MatchByLanguageAndScript) {
    EXPECT_EQ(TextRecognition::normalizedLanguageIdentifier("zh-Hans"), "zh-hans");
    EXPECT_EQ(TextRecognition::normalizedLanguageIdentifier("zh-Hant-TW"), "zh-hant");
    EXPECT_EQ(TextRecognition::normalizedLanguageIdentifier("en-US"), "en-");
    EXPECT_EQ(TextRecognition::normalizedLanguageIdentifier("ja-JP"), "ja-");
}

// The whole road with the recognizer the program installs: a PNG of screen text at a
// desktop's size, read through the gate, laid out and put on the clipboard.
TEST_F(CaptureReading, ScreenTextIsReadByTheRealRecognizerAndLaidOut) {
    // Takes the fixture's fakes out of use for this test. Both scopes open before the back end is
    // installed and close after it is gone, which brings the fakes back for the fixture's own
    // cleanup.
    const platform::vision::ScopedDefaultRecognizer restoreRecognizer(nullptr);
    const platform::vision::ScopedDefaultImageAnalyzer restoreAnalyzer(nullptr);
    const auto backEnd = platform::vision::installTesseractBackEnd();
    const auto image = test::renderScreenText({"Corvane puts the words of a screen", "on the clipboard for you."},
                                              {.font = test::dejaVuSans(), .pixelSize = 15});
    // Built from the range of bytes, because a PNG contains zero bytes that would cut short a
    // string made from a char pointer.
    test::writeFile(captureFile_, std::string(image.png.begin(), image.png.end()));

    // The same image is read twice with only the override changed, so the newline in one result
    // and the space in the other come from the layout.
    captureLineBreaksOverride = true;
    ASSERT_TRUE(read());
    EXPECT_EQ(clipboard(), QStringLiteral("Corvane puts the words of a screen\non the clipboard for you."));
    captureLineBreaksOverride = false;
    ASSERT_TRUE(read());
    EXPECT_EQ(clipboard(), QStringLiteral("Corvane puts the words of a screen on the clipboard for you."));
}

}  // namespace
}  // namespace corvane::pipeline
