/*
 * Runs recognizeText against a fake recognizer whose outcomes are queued beforehand, then compares
 * the attempts recorded in the diagnostics with the calls the recognizer received. Queued outcomes
 * are used up one per call, and an attempt that is skipped or fails during configuration takes
 * none, so attempt and call indexes drift apart. A run walks the models in order and, within a
 * model, the backends of the simulated system version. The CompletionErrorTest cases go one level
 * lower and call performLegacyRequest directly.
 */
#include "TextRecognitionSupport/recovery/LegacyRequestAttempt.h"
#include "TextRecognitionSupport/recovery/RecognitionWithRecovery.h"
#include "platform/foundation/CancellationError.h"
#include "platform/foundation/CapabilityProfile.h"
#include "platform/vision/VNError.h"
#include "tests/TextRecognitionSupport/recovery/AttemptFixtures.h"
#include "tests/TextRecognitionSupport/recovery/RecoveryFixtures.h"
#include "tests/support/ThrownError.h"

#include <gtest/gtest.h>

#include <memory>
#include <ostream>
#include <stop_token>
#include <string>
#include <vector>

namespace corvane::TextRecognitionRecovery {
namespace {

using platform::CapabilityProfile;
using platform::ErrorPtr;
using platform::ScopedCapabilityProfile;
using platform::vision::FakeRecognizer;
using platform::vision::makeVNError;
using platform::vision::RecognitionLevel;
using platform::vision::RecognizedTextObservation;
using platform::vision::VNRecognizeTextRequest;
using test::failureOf;
using test::summaries;
using Strings = std::vector<std::string>;

using LegacyRequestAttemptTest = test::RequestAttemptTest<VNRecognizeTextRequest>;

// --- The attempts of a run, per interface version ------------------------------------------

struct OrderCase {
    int version;
    // Whether the fake offers a GPU stage. Version 13 sets it too, to show that no GPU attempt is
    // made there even so.
    bool withGPU;
    Strings attempts;       // "api revision level backend state"
    Strings pinnedDevices;  // selectedDevices of each attempt that ran on a pinned backend
};

// Used by the test framework to describe a failing row.
std::ostream& operator<<(std::ostream& out, const OrderCase& row) {
    return out << "macOS " << row.version << (row.withGPU ? " with a GPU" : "");
}

class LegacyAttemptOrderTest : public LegacyRequestAttemptTest, public ::testing::WithParamInterface<OrderCase> {};

// The fallback outcome answers every call for which nothing is queued, so each attempt that
// reaches the recognizer fails and the run has to go through all models and backends before it
// gives up.
TEST_P(LegacyAttemptOrderTest, RunsEachModelAtItsRevisionAndLevelOnEveryBackendOfTheVersion) {
    const auto& row = GetParam();
    ScopedCapabilityProfile profile(CapabilityProfile{row.version});
    if (row.withGPU) recognizer->setComputeStageDevices(test::stagesWithGPU());
    recognizer->setFallbackOutcome(test::computeFailure());

    const auto failure = failureOf([&] { recognizeText(); });

    EXPECT_EQ(summaries(failure.diagnostics()), row.attempts);
    Strings pinned;
    for (const auto& attempt : failure.diagnostics().attempts) {
        // Skipped attempts count here as well: a GPU attempt without a GPU stage contributes
        // "none".
        if (attempt.backend != "automatic") pinned.push_back(attempt.selectedDevices);
    }
    EXPECT_EQ(pinned, row.pinnedDevices);
    // Only attempts in state E reached the recognizer. On version 15 without a GPU that is 8 of
    // 12, because the GPU attempt of each of the four models is skipped.
    std::size_t ran = 0;
    for (const auto& attempt : failure.diagnostics().attempts) ran += attempt.state == "E" ? 1U : 0U;
    ASSERT_EQ(recognizer->callCount(), ran);
    const auto calls = recognizer->calls();
    EXPECT_EQ(calls.back().configuration.revision, 2);
    EXPECT_EQ(calls.back().configuration.level, RecognitionLevel::fast);
}

// Expands a backend list over the four models in the order they are tried. Each entry already
// carries its expected state, so "gpu S" becomes "legacy 3 accurate gpu S", then "legacy 3 fast
// gpu S" and so on; three backends give 12 attempts.
Strings everyModel(const Strings& backends) {
    Strings attempts;
    for (const std::string model : {"3 accurate", "3 fast", "2 accurate", "2 fast"}) {
        for (const auto& backend : backends) attempts.push_back("legacy " + model + " " + backend);
    }
    return attempts;
}

// Gives one copy of the texts per model, so the count must stay equal to the number of models in
// everyModel.
Strings repeated(const Strings& texts) {
    Strings result;
    for (int model = 0; model < 4; ++model) result.insert(result.end(), texts.begin(), texts.end());
    return result;
}

const std::string kCPUOnlyStages = "main: cpu; postProcessing: cpu";

// From version 14 on, the backends are pinned per stage, and a GPU attempt runs only if some stage
// supports it; post-processing stays on the CPU even then. Versions 12 and 13 go straight from
// automatic to CPU and record a fixed device text instead of a stage list.
INSTANTIATE_TEST_SUITE_P(
    Versions, LegacyAttemptOrderTest,
    ::testing::Values(OrderCase{15, false, everyModel({"automatic E", "gpu S", "cpu E"}),
                                repeated({"none", kCPUOnlyStages})},
                      OrderCase{14, true, everyModel({"automatic E", "gpu E", "cpu E"}),
                                repeated({"main: gpu; postProcessing: cpu", kCPUOnlyStages})},
                      OrderCase{13, true, everyModel({"automatic E", "cpu E"}), repeated({"cpu (macOS 12\u201313)"})},
                      OrderCase{12, false, everyModel({"automatic E", "cpu E"}),
                                repeated({"cpu (macOS 12\u201313)"})}));

// The skip concerns the backend only: skipsModel stays false, so the CPU attempt of the same model
// still follows. The skipped attempt made no call, which is why the CPU attempt is attempts[2] but
// calls()[1]. Its two compute devices are the two stages, both pinned.
TEST_F(LegacyRequestAttemptTest, AGPUAttemptWithoutAGPUStageRecordsWhyItWasSkipped) {
    recognizer->enqueueError(test::computeFailure());
    recognizer->enqueueLines({"on the cpu"});

    const auto result = recognizeText();

    EXPECT_EQ(summaries(result.diagnostics),
              (Strings{"legacy 3 accurate automatic E", "legacy 3 accurate gpu S", "legacy 3 accurate cpu O"}));
    const auto& gpu = result.diagnostics.attempts[1];
    EXPECT_EQ(gpu.skipReason, "No stage supports GPU; avoid duplicating the CPU attempt");
    EXPECT_FALSE(gpu.skipsModel);
    EXPECT_EQ(gpu.supportedDevices, "main: [cpu]; postProcessing: [cpu]");
    EXPECT_EQ(gpu.phase, "configuration");
    EXPECT_EQ(recognizer->calls()[1].configuration.computeDevices.size(), 2U);
}

// These versions pin through usesCPUOnly and leave computeDevices empty. The stages are not asked
// for their devices, which the record states as "not queried" rather than as an empty list.
TEST_F(LegacyRequestAttemptTest, Version12And13PinTheCPUWithTheCPUOnlySwitch) {
    ScopedCapabilityProfile profile(CapabilityProfile{13});
    recognizer->enqueueError(test::computeFailure());
    recognizer->enqueueLines({"on the cpu"});

    const auto result = recognizeText();

    EXPECT_EQ(summaries(result.diagnostics),
              (Strings{"legacy 3 accurate automatic E", "legacy 3 accurate cpu O"}));
    EXPECT_EQ(result.diagnostics.attempts[1].supportedDevices, "not queried");
    const auto calls = recognizer->calls();
    EXPECT_FALSE(calls[0].configuration.usesCPUOnly);
    EXPECT_TRUE(calls[1].configuration.usesCPUOnly);
    EXPECT_TRUE(calls[1].configuration.computeDevices.empty());
}

// --- What an attempt records ----------------------------------------------------------------

TEST_F(LegacyRequestAttemptTest, ThePrimaryAttemptRecordsTheCallersRequestAndAsksForItsLanguages) {
    // The unsupported xx-YY is deliberate: the primary attempt passes the caller's languages on
    // unfiltered and reports nothing as omitted.
    request.recognitionLanguages = {"fr-FR", "xx-YY"};
    request.customWords = {"Corvane", "Vane", "Tess"};
    request.usesLanguageCorrection = false;
    request.automaticallyDetectsLanguage = true;
    recognizer->setSupportedLanguages({"en-US", "fr-FR"});
    recognizer->enqueueLines({"Bonjour", "le monde"});

    const auto result = recognizeText("fr-FR");

    ASSERT_EQ(result.diagnostics.attempts.size(), 1U);
    RecognitionDiagnostics::Attempt expected;
    expected.backend = "automatic";
    expected.api = "legacy";
    expected.revision = "3";
    expected.level = "accurate";
    expected.languages = {"fr-FR", "xx-YY"};
    expected.supportedLanguages = {"en-US", "fr-FR"};
    expected.autoLanguage = true;
    expected.languageCorrection = false;
    expected.customWordCount = 3;
    // The duration cannot be predicted, so it is copied from the result to let the whole attempt
    // be compared at once. The assertion after the comparison is needed because a missing duration
    // would be copied too and still compare equal.
    expected.elapsedMilliseconds = result.diagnostics.attempts[0].elapsedMilliseconds;
    expected.resultCount = 2;
    expected.state = "O";
    expected.phase = "recognition";
    EXPECT_EQ(result.diagnostics.attempts[0], expected);
    ASSERT_TRUE(expected.elapsedMilliseconds.has_value());

    const auto call = recognizer->calls().front().configuration;
    EXPECT_EQ(call.languages, (Strings{"fr-FR", "xx-YY"}));
    EXPECT_EQ(call.customWords, request.customWords);
    EXPECT_FALSE(call.usesLanguageCorrection);
    EXPECT_TRUE(call.automaticallyDetectsLanguage);
}

// The first model uses both queued errors, on automatic and on CPU, with the skipped GPU attempt
// between them, so the fast model's first attempt is attempts[3]. There en-GB and en-US both match
// the supported en-US, which is asked for once, and de-DE matches nothing and is recorded as
// omitted.
TEST_F(LegacyRequestAttemptTest, AFallbackModelAsksForTheRequestedLanguagesItSupportsInItsOwnSpelling) {
    request.recognitionLanguages = {"en-GB", "de-DE", "en-US"};
    recognizer->setSupportedLanguages({"en-US", "fr-FR"});
    recognizer->setFallbackOutcome(test::computeFailure());
    recognizer->enqueueError(test::computeFailure());
    recognizer->enqueueError(test::computeFailure());
    recognizer->enqueueLines({"found by the fast model"});

    const auto result = recognizeText();

    ASSERT_EQ(result.diagnostics.attempts.size(), 4U);
    const auto& fast = result.diagnostics.attempts[3];
    EXPECT_EQ(fast.level, "fast");
    EXPECT_EQ(fast.languages, Strings{"en-US"});
    EXPECT_EQ(fast.omittedLanguages, Strings{"de-DE"});
    EXPECT_EQ(fast.supportedLanguages, (Strings{"en-US", "fr-FR"}));
    EXPECT_EQ(recognizer->calls().back().configuration.languages, Strings{"en-US"});
    EXPECT_EQ(result.diagnostics.outcome, "recovered");
}

// Both the record and the request that is sent must show the flag as off on version 12, while
// version 13 honours it. The same request object serves both rounds, so the version alone makes
// the difference.
TEST_F(LegacyRequestAttemptTest, Version12RecordsNoAutomaticLanguageDetectionWhateverTheRequestSays) {
    request.automaticallyDetectsLanguage = true;
    for (const int version : {12, 13}) {
        ScopedCapabilityProfile profile(CapabilityProfile{version});
        recognizer->enqueueLines({"text"});

        const auto result = recognizeText();

        EXPECT_EQ(result.diagnostics.attempts[0].autoLanguage, version >= 13) << version;
        EXPECT_EQ(recognizer->calls().back().configuration.automaticallyDetectsLanguage, version >= 13) << version;
    }
}

// --- Skips ------------------------------------------------------------------------------------

TEST_F(LegacyRequestAttemptTest, AFallbackModelWithoutThePreferredLanguageIsSkippedForTheNextModel) {
    request.recognitionLanguages = {"ja-JP", "en-US"};
    recognizer->setSupportedLanguages({"ja-JP", "en-US"});
    // Overrides the general list for this one model, so that only revision 3 fast lacks Japanese.
    recognizer->setSupportedLanguages(3, RecognitionLevel::fast, {"en-US", "fr-FR"});
    recognizer->enqueueLines({});  // primary finds nothing, so the next model follows at once
    recognizer->enqueueLines({"読めた"});

    const auto result = recognizeText("ja-JP");

    EXPECT_EQ(summaries(result.diagnostics), (Strings{"legacy 3 accurate automatic N", "legacy 3 fast automatic S",
                                                      "legacy 2 accurate automatic O"}));
    const auto& fast = result.diagnostics.attempts[1];
    EXPECT_EQ(fast.skipReason, "Selected language ja-JP is not supported by this model");
    // Unlike a GPU skip, this one ends the model: no GPU or CPU attempt of revision 3 fast
    // follows. All requested languages then count as omitted, even en-US, which the model does
    // support, because nothing was asked of it.
    EXPECT_TRUE(fast.skipsModel);
    EXPECT_TRUE(fast.languages.empty());
    EXPECT_EQ(fast.omittedLanguages, (Strings{"ja-JP", "en-US"}));
    EXPECT_EQ(fast.supportedLanguages, (Strings{"en-US", "fr-FR"}));
    EXPECT_EQ(fast.phase, "configuration");
    EXPECT_TRUE(fast.elapsedMilliseconds.has_value());
    EXPECT_EQ(recognizer->calls().back().configuration.languages, (Strings{"ja-JP", "en-US"}));
    EXPECT_EQ(result.lines.front().text, "読めた");
}

// Revision 3 gives six attempts, three for each level, of which four reach the recognizer. Each
// level of revision 2 adds a single skipped attempt, since the backends are not tried for a
// revision that cannot run. The failure still carries the compute error of the real calls; the
// later skips do not replace it.
TEST_F(LegacyRequestAttemptTest, ARevisionTheRecognizerDoesNotRunSkipsTheWholeModel) {
    recognizer->setSupportedRevisions({3});
    recognizer->setFallbackOutcome(test::computeFailure());

    const auto failure = failureOf([&] { recognizeText(); });

    const auto attempts = summaries(failure.diagnostics());
    ASSERT_EQ(attempts.size(), 8U);
    EXPECT_EQ(attempts[6], "legacy 2 accurate automatic S");
    EXPECT_EQ(attempts[7], "legacy 2 fast automatic S");
    for (const std::size_t index : {6U, 7U}) {
        const auto& skipped = failure.diagnostics().attempts[index];
        EXPECT_EQ(skipped.skipReason, "Revision is not supported on this system");
        EXPECT_TRUE(skipped.skipsModel);
        EXPECT_TRUE(skipped.supportedLanguages.empty()) << "nothing more is asked of a revision that cannot run";
    }
    EXPECT_EQ(recognizer->callCount(), 4U);
    EXPECT_EQ(failure.underlying()->localizedDescription(), test::computeFailure()->localizedDescription());
}

// A request for revision 1 is tried at that revision only, accurate and then fast, with no move to
// 2 or 3. Both attempts are skipped, so there is no recognizer error to pass on and the failure
// carries VNErrorOperationFailed instead.
TEST_F(LegacyRequestAttemptTest, ACallersRevisionThatNoLongerRunsFailsAsAnOperationFailure) {
    recognizer->setSupportedRevisions({2, 3});
    request.revision = 1;

    const auto failure = failureOf([&] { recognizeText(); });

    EXPECT_EQ(summaries(failure.diagnostics()), (Strings{"legacy 1 accurate automatic S", "legacy 1 fast automatic S"}));
    EXPECT_EQ(failure.underlying()->domain(), platform::VNErrorDomain);
    EXPECT_EQ(failure.underlying()->code(), platform::vision::VNErrorOperationFailed);
    EXPECT_EQ(recognizer->callCount(), 0U);
}

// --- Failures ---------------------------------------------------------------------------------

TEST_F(LegacyRequestAttemptTest, AFailedLanguageQueryFailsTheAttemptBeforeRecognition) {
    // The languages are queried before the perform, so this error is recorded as state C in the
    // configuration phase. It also ends the run: no other backend or model is tried and the
    // recognizer is not called.
    recognizer->setSupportedLanguagesError(makeVNError(platform::vision::VNErrorInvalidArgument, "no languages"));

    const auto failure = failureOf([&] { recognizeText(); });

    ASSERT_EQ(failure.diagnostics().attempts.size(), 1U);
    const auto& attempt = failure.diagnostics().attempts[0];
    EXPECT_EQ(attempt.state, "C");
    EXPECT_EQ(attempt.phase, "configuration");
    EXPECT_EQ(attempt.api, "legacy");
    ASSERT_EQ(attempt.errors.size(), 1U);
    EXPECT_EQ(attempt.errors[0].code, platform::vision::VNErrorInvalidArgument);
    EXPECT_EQ(recognizer->callCount(), 0U);
}

// The automatic attempt does not depend on the device query, so it reaches the recognizer and
// takes the queued error. The GPU and CPU attempts fail during configuration without a call, which
// leaves the queued lines for the automatic attempt of the fast model.
TEST_F(LegacyRequestAttemptTest, AFailedDeviceQueryFailsOnlyThePinnedAttempts) {
    recognizer->setComputeStageDevicesError(test::computeFailure());
    recognizer->enqueueError(test::computeFailure());
    recognizer->enqueueLines({"fast, on its own hardware"});

    const auto result = recognizeText();

    EXPECT_EQ(summaries(result.diagnostics),
              (Strings{"legacy 3 accurate automatic E", "legacy 3 accurate gpu C", "legacy 3 accurate cpu C",
                       "legacy 3 fast automatic O"}));
    EXPECT_EQ(result.diagnostics.attempts[1].errors.front().runtime, "e5rt");
    EXPECT_EQ(recognizer->callCount(), 2U);
}

TEST_F(LegacyRequestAttemptTest, AFailedPerformIsRecordedInTheRecognitionPhase) {
    recognizer->enqueueError(makeVNError(platform::vision::VNErrorInvalidImage, "not an image"));

    const auto failure = failureOf([&] { recognizeText(); });

    const auto& attempt = failure.diagnostics().attempts.at(0);
    EXPECT_EQ(attempt.state, "E");
    EXPECT_EQ(attempt.phase, "recognition");
    // A failed perform has no result count at all; a count of 0 means that recognition ran and
    // found no text.
    EXPECT_FALSE(attempt.resultCount.has_value());
    EXPECT_EQ(failure.underlying()->code(), platform::vision::VNErrorInvalidImage);
    EXPECT_EQ(failure.underlying()->domain(), platform::VNErrorDomain) << "the older request keeps Vision's domain";
}

// The completion handler sees the request's own failure; performing may report a
// different one, or none.
class CompletionErrorTest : public test::RecoveryTest {
protected:
    // Shared by the handler that stores into it and the perform that reads it afterwards.
    std::shared_ptr<CompletionError> completion = std::make_shared<CompletionError>();

    // A request whose completion handler reports `reported` whatever the perform did.
    VNRecognizeTextRequest requestReporting(ErrorPtr reported) {
        // The handler captures the fixture, so the request must not outlive the test.
        return VNRecognizeTextRequest(recognizer, [this, reported](VNRecognizeTextRequest&, const ErrorPtr&) {
            completion->store(reported);
        });
    }

    // Performs the request and returns the code of the error it throws, which is expected to be in
    // Vision's domain.
    static std::int64_t codeThrownBy(VNRecognizeTextRequest& request, const CompletionError& box,
                                     const std::vector<std::uint8_t>& image) {
        return test::thrownCode(platform::VNErrorDomain, [&] { performLegacyRequest(request, box, image); });
    }
};

// The first perform succeeds and the second fails with a different code, yet both throw what the
// handler stored. A stored error therefore turns even a successful perform into a failure.
TEST_F(CompletionErrorTest, TheCompletionHandlersErrorComesFirst) {
    auto request = requestReporting(makeVNError(platform::vision::VNErrorOutOfMemory));
    recognizer->enqueueLines({"performing reported success"});
    recognizer->enqueueError(makeVNError(platform::vision::VNErrorInvalidImage));

    EXPECT_EQ(codeThrownBy(request, *completion, image), platform::vision::VNErrorOutOfMemory);
    EXPECT_EQ(codeThrownBy(request, *completion, image), platform::vision::VNErrorOutOfMemory);
}

// No handler is set here, so the box stays empty and the perform's own error is what remains to
// throw.
TEST_F(CompletionErrorTest, WithoutAReportedErrorThePerformsErrorIsThrown) {
    VNRecognizeTextRequest request(recognizer);
    recognizer->enqueueError(makeVNError(platform::vision::VNErrorInvalidImage));
    EXPECT_EQ(codeThrownBy(request, *completion, image), platform::vision::VNErrorInvalidImage);
}

// One request and one box serve both performs. The handler has to store the null of the success as
// well; otherwise the first failure would stay in the box and the second perform would throw it
// again.
TEST_F(CompletionErrorTest, TheAttemptsOwnHandlerStoresWhatEachPerformEndsWith) {
    VNRecognizeTextRequest request(recognizer, completionStoringIn(completion));
    recognizer->enqueueError(makeVNError(platform::vision::VNErrorInvalidImage));
    recognizer->enqueueLines({"then a success"});

    EXPECT_EQ(codeThrownBy(request, *completion, image), platform::vision::VNErrorInvalidImage);
    EXPECT_EQ(completion->error()->code(), platform::vision::VNErrorInvalidImage);
    EXPECT_EQ(performLegacyRequest(request, *completion, image).size(), 1U);
    EXPECT_EQ(completion->error(), nullptr);
}

// --- Lines ------------------------------------------------------------------------------------

TEST_F(LegacyRequestAttemptTest, LinesKeepTheRecognizersOrderAndTextButNotBlankOrEmptyObservations) {
    auto observations = FakeRecognizer::observations(
        {"  padded  ", " ", "\n\t", "\u3000\u00A0", "last", "zeta", "alpha"});
    // Inserts an observation without candidates and shifts the rest by one: index 4 is now the one
    // made of wide and non-breaking spaces, and index 5 is "last". The runner-up added to index 4
    // has readable text, so a line would appear if more than the first candidate were read.
    observations.insert(observations.begin() + 1, RecognizedTextObservation{{}, {0.1, 0.2, 0.3, 0.4}, 0.5F});
    observations[4].candidates.push_back({"a runner-up is never read", 0.1F});
    recognizer->enqueue(observations);

    const auto result = recognizeText();

    Strings texts;
    for (const auto& line : result.lines) texts.push_back(line.text);
    // Blank text is dropped, but kept text is not trimmed, and "last", "zeta", "alpha" would come
    // out differently if the lines were sorted. The result count of 4 covers the kept lines, not
    // the 8 observations.
    EXPECT_EQ(texts, (Strings{"  padded  ", "last", "zeta", "alpha"}));
    EXPECT_EQ(result.lines[0].boundingBox, observations[0].boundingBox);
    EXPECT_EQ(result.lines[1].boundingBox, observations[5].boundingBox);
    EXPECT_EQ(result.diagnostics.attempts[0].resultCount, 4);
}

// Observations with nothing but whitespace, here a space and a line separator, end the attempt in
// state N with a count of 0. No other backend of the model is tried after that; the next model
// follows directly.
TEST_F(LegacyRequestAttemptTest, OnlyBlankObservationsAreNoTextAndMoveOnToTheNextModel) {
    recognizer->enqueueLines({" ", "\u2028"});
    recognizer->enqueueLines({"fast"});

    const auto result = recognizeText();

    EXPECT_EQ(summaries(result.diagnostics),
              (Strings{"legacy 3 accurate automatic N", "legacy 3 fast automatic O"}));
    EXPECT_EQ(result.diagnostics.attempts[0].resultCount, 0);
}

// --- Cancellation ------------------------------------------------------------------------------

TEST_F(LegacyRequestAttemptTest, ACancellationDuringThePerformDropsItsLinesOnceThePerformReturns) {
    std::stop_source stop;
    // The stop is requested from inside the perform, which still returns its lines. Cancellation
    // is therefore noticed only afterwards: the lines are discarded, CancellationError is thrown
    // and no second call is made.
    recognizer->enqueue(FakeRecognizer::Action([&stop](const FakeRecognizer::Call&, std::stop_token token) {
        stop.request_stop();
        EXPECT_FALSE(token.stop_possible()) << "an older perform cannot be stopped";
        return FakeRecognizer::observations({"read after the cancellation"});
    }));

    EXPECT_THROW(recognizeText("en-US", stop.get_token()), platform::CancellationError);
    EXPECT_EQ(recognizer->callCount(), 1U);
}

}  // namespace
}  // namespace corvane::TextRecognitionRecovery
