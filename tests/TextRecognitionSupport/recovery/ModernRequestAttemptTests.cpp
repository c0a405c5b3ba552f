/*
 * Drives recognizeText with the newer request type against a scripted recognizer and checks which
 * attempts ran, in what order, and what each one recorded. A run works through the newer request's
 * models first and then revision 2 on the older request. Scripted outcomes are used up one per
 * recognizer call, and the fallback outcome answers once the queue is empty. A skipped attempt
 * makes no call, so an index into the recorded attempts and an index into the recognizer's calls
 * can differ. The last tests stop the run from outside or from within a call, to show how
 * cancellation reaches each interface.
 */
#include "TextRecognitionSupport/recovery/RecognitionWithRecovery.h"
#include "platform/foundation/CancellationError.h"
#include "platform/foundation/CapabilityProfile.h"
#include "platform/vision/VNError.h"
#include "tests/TextRecognitionSupport/recovery/AttemptFixtures.h"
#include "tests/TextRecognitionSupport/recovery/RecoveryFixtures.h"

#include <gtest/gtest.h>

#include <chrono>
#include <condition_variable>
#include <future>
#include <mutex>
#include <ostream>
#include <stop_token>
#include <string>
#include <thread>
#include <vector>

namespace corvane::TextRecognitionRecovery {
namespace {

using platform::CapabilityProfile;
using platform::ScopedCapabilityProfile;
using platform::vision::ComputeDevice;
using platform::vision::ComputeStage;
using platform::vision::FakeRecognizer;
using platform::vision::Language;
using platform::vision::makeVNError;
using platform::vision::RecognitionLevel;
using platform::vision::RecognizeTextRequest;
using test::failureOf;
using test::summaries;
using Strings = std::vector<std::string>;

using ModernRequestAttemptTest = test::RequestAttemptTest<RecognizeTextRequest>;

// --- The attempts of a run, per interface version ------------------------------------------

struct OrderCase {
    // Becomes the capability profile of the run, so one machine can exercise the behaviour of
    // several system versions.
    int version;
    RecognitionLevel level;
    Strings attempts;  // "api revision level backend state"
};

// Prints the row in failure messages, so a failing case is known by its version and level instead
// of its bytes.
std::ostream& operator<<(std::ostream& out, const OrderCase& row) {
    return out << "macOS " << row.version << " " << description(row.level);
}

class ModernAttemptOrderTest : public ModernRequestAttemptTest, public ::testing::WithParamInterface<OrderCase> {};

// Every recognizer call fails with an error the run may recover from, so nothing ends it early and
// the diagnostics list the complete order. Version 15 at the accurate level gives six newer
// attempts and then six older ones, twelve in all.
TEST_P(ModernAttemptOrderTest, RunsTheNewerRequestThenRevision2OnTheOlderRequest) {
    const auto& row = GetParam();
    ScopedCapabilityProfile profile(CapabilityProfile{row.version});
    request.recognitionLevel = row.level;
    // Without a GPU stage the newer request's gpu attempts would be recorded as skipped (S) and
    // not as failed (E).
    recognizer->setComputeStageDevices(test::stagesWithGPU());
    recognizer->setFallbackOutcome(test::computeFailure());

    const auto failure = failureOf([&] { recognizeText(); });

    EXPECT_EQ(summaries(failure.diagnostics()), row.attempts);
    EXPECT_EQ(failure.diagnostics().route, "M");
    for (const auto& attempt : failure.diagnostics().attempts) {
        const bool older = attempt.api == "legacy";
        // A gpu attempt in state E got as far as running, so its devices were chosen. The main
        // stage moves to the GPU while post-processing stays on the CPU.
        if (attempt.backend == "gpu" && attempt.state == "E") {
            EXPECT_EQ(attempt.selectedDevices, "main: gpu; postProcessing: cpu");
        }
        // Below version 14 the older request's cpu attempt records a fixed label in place of the
        // list of devices per stage.
        if (older && attempt.backend == "cpu" && row.version < 14) {
            EXPECT_EQ(attempt.selectedDevices, "cpu (macOS 12\u201313)");
        }
        // The older interface before version 14 has no GPU switch, and says nothing about it.
        if (older && attempt.backend == "gpu" && row.version < 14) {
            EXPECT_FALSE(attempt.skipReason.has_value());
        }
    }
}

// The revision 2 half of the order is the same whatever level the caller asked for: accurate on
// each backend, then fast on each backend.
const Strings kRevision2WithGPU{"legacy 2 accurate automatic E", "legacy 2 accurate gpu E", "legacy 2 accurate cpu E",
                                "legacy 2 fast automatic E",     "legacy 2 fast gpu E",     "legacy 2 fast cpu E"};
// For versions 12 and 13. The gpu attempts keep their place in the list as skipped entries, so the
// half still has six entries.
const Strings kRevision2WithoutGPUSwitch{"legacy 2 accurate automatic E", "legacy 2 accurate gpu S",
                                         "legacy 2 accurate cpu E",       "legacy 2 fast automatic E",
                                         "legacy 2 fast gpu S",           "legacy 2 fast cpu E"};

// The first list is taken by value, so the shared constants stay unchanged while the copy grows.
Strings joined(Strings first, const Strings& second) {
    first.insert(first.end(), second.begin(), second.end());
    return first;
}

const Strings kAccurateAndFast{"modern 3 accurate automatic E", "modern 3 accurate gpu E", "modern 3 accurate cpu E",
                               "modern 3 fast automatic E",     "modern 3 fast gpu E",     "modern 3 fast cpu E"};
// A request that already starts at the fast level has no accurate model before it and does not try
// fast twice. The whole run is then three newer and six older attempts, nine in all.
const Strings kFastOnly{"modern 3 fast automatic E", "modern 3 fast gpu E", "modern 3 fast cpu E"};

INSTANTIATE_TEST_SUITE_P(Versions, ModernAttemptOrderTest,
                         ::testing::Values(OrderCase{15, RecognitionLevel::accurate,
                                                     joined(kAccurateAndFast, kRevision2WithGPU)},
                                           OrderCase{15, RecognitionLevel::fast, joined(kFastOnly, kRevision2WithGPU)},
                                           OrderCase{14, RecognitionLevel::accurate,
                                                     joined(kAccurateAndFast, kRevision2WithGPU)},
                                           OrderCase{13, RecognitionLevel::accurate,
                                                     joined(kAccurateAndFast, kRevision2WithoutGPUSwitch)},
                                           OrderCase{12, RecognitionLevel::fast,
                                                     joined(kFastOnly, kRevision2WithoutGPUSwitch)}));

// The recognizer offers no GPU stage here, so a gpu attempt would only repeat the work of the cpu
// one. It is skipped without a call, and the two scripted outcomes therefore serve the automatic
// and the cpu attempt.
TEST_F(ModernRequestAttemptTest, AGPUAttemptWithoutAGPUStageIsSkippedForTheCPU) {
    recognizer->enqueueError(test::computeFailure());
    recognizer->enqueueLines({"on the cpu"});

    const auto result = recognizeText();

    EXPECT_EQ(summaries(result.diagnostics),
              (Strings{"modern 3 accurate automatic E", "modern 3 accurate gpu S", "modern 3 accurate cpu O"}));
    EXPECT_EQ(result.diagnostics.attempts[1].skipReason, "No stage supports GPU; avoid duplicating the CPU attempt");
    EXPECT_EQ(result.diagnostics.attempts[2].selectedDevices, "main: cpu; postProcessing: cpu");
    // Call 1 belongs to attempt 2, because the skipped gpu attempt between them made no call.
    EXPECT_EQ(recognizer->calls()[1].configuration.computeDevices.at(ComputeStage::main), ComputeDevice::cpu());
}

// --- What an attempt records ----------------------------------------------------------------

TEST_F(ModernRequestAttemptTest, ThePrimaryAttemptAsksForTheRequestedLanguagesAsMinimalIdentifiers) {
    // The identifiers are shortened on the way in: en-US becomes en, zh-Hant becomes zh-TW and
    // de-DE becomes de. German is missing from the supported list below, yet the primary attempt
    // still asks for it and reports nothing as omitted. Filtering by supported languages shows up
    // in the fallback models' tests.
    request.recognitionLanguages = {Language("en-US"), Language("zh-Hant"), Language("de-DE")};
    request.customWords = {"Corvane"};
    request.usesLanguageCorrection = false;
    request.automaticallyDetectsLanguage = true;
    recognizer->setSupportedLanguages({"en-US", "zh-Hant", "fr-FR"});
    recognizer->enqueueLines({"Hello"});

    const auto result = recognizeText();

    ASSERT_EQ(result.diagnostics.attempts.size(), 1U);
    // The whole record is compared at once, so a field that is set when it should keep its default
    // fails the test too.
    RecognitionDiagnostics::Attempt expected;
    expected.backend = "automatic";
    expected.api = "modern";
    expected.revision = "3";
    expected.level = "accurate";
    expected.languages = {"en", "zh-TW", "de"};
    expected.supportedLanguages = {"en", "zh-TW", "fr"};
    expected.autoLanguage = true;
    expected.languageCorrection = false;
    expected.customWordCount = 1;
    // The elapsed time comes from a real run and cannot be predicted, so it is copied to take it
    // out of the comparison.
    expected.elapsedMilliseconds = result.diagnostics.attempts[0].elapsedMilliseconds;
    expected.resultCount = 1;
    expected.state = "O";
    expected.phase = "recognition";
    EXPECT_EQ(result.diagnostics.attempts[0], expected);
    EXPECT_EQ(recognizer->calls().front().configuration.languages, (Strings{"en", "zh-TW", "de"}));
}

// The accurate revision 2 model knows only French, so the preferred en-US rules it out. The fast
// one knows en-US, which serves both en-GB and en-US from the request, and the two collapse into a
// single entry. German has no match there and is reported as omitted.
TEST_F(ModernRequestAttemptTest, Revision2IsBuiltFromTheNewerRequestsSettingsWithTheModelsLanguages) {
    request.recognitionLevel = RecognitionLevel::fast;
    request.recognitionLanguages = {Language("en-GB"), Language("de-DE"), Language("en-US")};
    request.customWords = {"Corvane", "Vane"};
    request.usesLanguageCorrection = false;
    request.automaticallyDetectsLanguage = true;
    request.minimumTextHeightFraction = 0.125F;
    request.regionOfInterest = {0.25, 0.5, 0.5, 0.25};
    recognizer->setSupportedLanguages({"en-GB", "de-DE"});
    recognizer->setSupportedLanguages(2, RecognitionLevel::accurate, {"fr-FR"});
    recognizer->setSupportedLanguages(2, RecognitionLevel::fast, {"en-US", "fr-FR"});
    recognizer->enqueueLines({});  // the fast newer request finds nothing
    recognizer->enqueueLines({"found at revision 2"});

    const auto result = recognizeText("en-US");

    // Each model appears once: an empty result moves on to the next model without trying gpu or
    // cpu, and so does a language skip.
    EXPECT_EQ(summaries(result.diagnostics), (Strings{"modern 3 fast automatic N", "legacy 2 accurate automatic S",
                                                      "legacy 2 fast automatic O"}));
    const auto& skipped = result.diagnostics.attempts[1];
    EXPECT_EQ(skipped.skipReason, "Selected language en-US is not supported by this model");
    // Omitted languages are listed in the request's shortened form, so de-DE appears as de and
    // en-US as en, while en-GB keeps its region.
    EXPECT_EQ(skipped.omittedLanguages, (Strings{"en-GB", "de", "en"}));
    const auto& found = result.diagnostics.attempts[2];
    // The language asked for is in the model's own spelling, en-US, and not the shortened en.
    EXPECT_EQ(found.languages, Strings{"en-US"});
    EXPECT_EQ(found.omittedLanguages, Strings{"de"});
    EXPECT_EQ(found.autoLanguage, true);
    EXPECT_EQ(found.languageCorrection, false);
    EXPECT_EQ(found.customWordCount, 2);

    // The attempt record holds just a count of the custom words and has no check here for text
    // height or region. What the recognizer received proves that the settings were carried over to
    // the older request.
    const auto call = recognizer->calls().back().configuration;
    EXPECT_EQ(call.revision, 2);
    EXPECT_EQ(call.level, RecognitionLevel::fast);
    EXPECT_EQ(call.languages, Strings{"en-US"});
    EXPECT_EQ(call.customWords, request.customWords);
    EXPECT_FALSE(call.usesLanguageCorrection);
    EXPECT_TRUE(call.automaticallyDetectsLanguage);
    EXPECT_FLOAT_EQ(call.minimumTextHeight, 0.125F);
    EXPECT_EQ(call.regionOfInterest, request.regionOfInterest);
}

// German, the one requested language, is unknown to the fast model. The preferred en-GB then
// matches that model's en-US, which the newer request writes as en, so the model is tried and not
// skipped.
TEST_F(ModernRequestAttemptTest, AFallbackModelAsksForItsOwnFormOfThePreferredLanguageWhenNothingElseMatches) {
    request.recognitionLanguages = {Language("de-DE")};
    recognizer->setSupportedLanguages({"de-DE", "en-US"});
    recognizer->setSupportedLanguages(3, RecognitionLevel::fast, {"fr-FR", "en-US"});
    // The empty result of the primary model is what sends the run on to the fast one.
    recognizer->enqueueLines({});
    recognizer->enqueueLines({"fast"});

    const auto result = recognizeText("en-GB");

    const auto& fast = result.diagnostics.attempts.at(1);
    EXPECT_EQ(fast.level, "fast");
    EXPECT_EQ(fast.supportedLanguages, (Strings{"fr", "en"}));
    EXPECT_EQ(fast.languages, Strings{"en"});
    EXPECT_EQ(fast.omittedLanguages, Strings{"de"});
    EXPECT_EQ(recognizer->calls().back().configuration.languages, Strings{"en"});
}

// --- Failures ---------------------------------------------------------------------------------

TEST_F(ModernRequestAttemptTest, TheNewerRequestsFailureIsItsTypedErrorAndTheRevision2FailureVisionsOwn) {
    // The recognizer has no GPU stage, so the accurate and fast models each use two calls and skip
    // gpu. Four compute failures cover those, and the fifth outcome reaches the first revision 2
    // attempt. Five calls and two skips make the seven attempts. The fallback outcome would answer
    // a sixth call if the run did not stop there.
    recognizer->setFallbackOutcome(test::computeFailure());
    recognizer->enqueueError(test::computeFailure());
    recognizer->enqueueError(test::computeFailure());
    recognizer->enqueueError(test::computeFailure());
    recognizer->enqueueError(test::computeFailure());
    recognizer->enqueueError(makeVNError(platform::vision::VNErrorInvalidImage));

    const auto failure = failureOf([&] { recognizeText(); });

    const auto& attempts = failure.diagnostics().attempts;
    ASSERT_EQ(attempts.size(), 7U);
    // The same kind of scripted error appears in a different domain depending on the interface:
    // the newer request reports its own typed error, the older one keeps the plain Vision domain
    // checked below.
    EXPECT_EQ(attempts[0].errors.front().domain, "Vision.VisionError");
    EXPECT_EQ(attempts[6].api, "legacy");
    EXPECT_EQ(attempts[6].state, "E");
    EXPECT_EQ(failure.underlying()->domain(), platform::VNErrorDomain);
    // An invalid image cannot be cured by another model or backend, so this error ends the run and
    // becomes its underlying error.
    EXPECT_EQ(failure.underlying()->code(), platform::vision::VNErrorInvalidImage);
    EXPECT_EQ(failure.diagnostics().category, "02");
}

TEST_F(ModernRequestAttemptTest, AFailedDeviceQueryOfTheNewerRequestSkipsTheBackend) {
    // The newer request reports no stages when it cannot tell; the older one throws.
    recognizer->setComputeStageDevicesError(test::computeFailure());
    recognizer->setFallbackOutcome(test::computeFailure());

    const auto failure = failureOf([&] { recognizeText(); });

    const auto& attempts = failure.diagnostics().attempts;
    EXPECT_EQ(attempts[1].state, "S");
    EXPECT_EQ(attempts[1].skipReason, "No compute stages reported");
    // Six newer attempts fill indexes 0 to 5 and the older automatic attempt is 6, so 7 is the
    // first older gpu attempt.
    EXPECT_EQ(attempts[7].api, "legacy");
    EXPECT_EQ(attempts[7].backend, "gpu");
    // The query throws while the backend is still being set up, before recognition is marked, so
    // the state is C and not E.
    EXPECT_EQ(attempts[7].state, "C");
    EXPECT_EQ(attempts[7].errors.front().runtime, "e5rt");
}

// --- Cancellation ------------------------------------------------------------------------------

TEST_F(ModernRequestAttemptTest, CancellingTheTaskStopsTheNewerRequestWhileItRecognizes) {
    // Tells the test thread that the recognizer is inside its call, so the stop below hits a
    // running request and not one that has yet to start.
    std::promise<void> started;
    recognizer->enqueue(FakeRecognizer::Action([&started](const FakeRecognizer::Call&, std::stop_token token) {
        std::mutex mutex;
        std::condition_variable_any stopped;
        started.set_value();
        std::unique_lock lock(mutex);
        // The predicate is always false, so only the stop token can end this wait. If the stop was
        // requested before the wait began, the wait returns at once, so no wake-up can be lost.
        stopped.wait(lock, token, [] { return false; });
        // Turns the stop into the exception; the return below it is not reached.
        platform::checkCancellation(token);
        return FakeRecognizer::observations({"never read"});
    }));
    std::stop_source stop;
    auto run = std::async(std::launch::async, [&] { return recognizeText("en-US", stop.get_token()); });

    started.get_future().wait();
    stop.request_stop();

    ASSERT_EQ(run.wait_for(std::chrono::seconds(10)), std::future_status::ready);
    // The run is on another thread, and get rethrows here what it threw there.
    EXPECT_THROW(run.get(), platform::CancellationError);
    // A single call shows that cancellation is not handled like a recoverable error, which would
    // have led to another attempt.
    EXPECT_EQ(recognizer->callCount(), 1U);
}

// Two empty results use up the accurate and fast newer models, so the third call is the first one
// at revision 2. It requests the stop itself and still returns lines, which the run drops in
// favour of the cancellation.
TEST_F(ModernRequestAttemptTest, ARevision2AttemptRunsToItsEndAndThenTheCancellationEndsTheRun) {
    std::stop_source stop;
    recognizer->enqueueLines({});
    recognizer->enqueueLines({});
    recognizer->enqueue(FakeRecognizer::Action([&stop](const FakeRecognizer::Call& call, std::stop_token token) {
        EXPECT_EQ(call.configuration.revision, 2);
        stop.request_stop();
        // A token with no stop source behind it reports that no stop is possible. This one is
        // unrelated to the source above, which is why the action has to capture that source.
        EXPECT_FALSE(token.stop_possible()) << "the older request's perform cannot be stopped";
        return FakeRecognizer::observations({"read after the cancellation"});
    }));

    EXPECT_THROW(recognizeText("en-US", stop.get_token()), platform::CancellationError);
    EXPECT_EQ(recognizer->callCount(), 3U);
}

}  // namespace
}  // namespace corvane::TextRecognitionRecovery
