/*
 * Tests the loop that takes a recognition request through its models and backends until one
 * attempt yields lines, an error rules out further tries, or the list runs out. ScriptedAttempts
 * takes the place of the real attempts and notes each model and backend it is called with. The
 * fixture passes it to recognizeWith, and describe joins those notes with the recorded
 * diagnostics. The cases cover the order of attempts, how a run ends, errors handed over from an
 * earlier recognition, and cancellation.
 */
#include "TextRecognitionSupport/recovery/ComputeBackend.h"
#include "TextRecognitionSupport/recovery/RecognitionFailure.h"
#include "TextRecognitionSupport/recovery/RecognitionTrace.h"
#include "TextRecognitionSupport/recovery/RecognitionWithRecovery.h"
#include "TextRecognitionSupport/recovery/RequestCopy.h"
#include "platform/foundation/CancellationError.h"
#include "platform/foundation/CapabilityProfile.h"
#include "platform/foundation/Log.h"
#include "platform/vision/VNError.h"
#include "platform/vision/VNImageRequestHandler.h"
#include "platform/vision/VisionError.h"
#include "tests/TextRecognitionSupport/recovery/AttemptFixtures.h"
#include "tests/TextRecognitionSupport/recovery/RecoveryFixtures.h"
#include "tests/support/ThrownError.h"

#include <gtest/gtest.h>

#include <future>
#include <latch>
#include <set>
#include <thread>
#include <stop_token>
#include <string>
#include <utility>
#include <vector>

namespace corvane::TextRecognitionRecovery {
namespace {

using platform::CapabilityProfile;
using platform::ErrorPtr;
using platform::ScopedCapabilityProfile;
using platform::vision::ComputeDevice;
using platform::vision::ComputeStage;
using platform::vision::FakeRecognizer;
using platform::vision::Language;
using platform::vision::makeVNError;
using platform::vision::RecognitionLevel;
using platform::vision::RecognizedTextObservation;
using platform::vision::RecognizeTextRequest;
using platform::vision::VNRecognizeTextRequest;
using test::failureOf;

// Takes the best candidate of each observation. The call to front relies on every observation
// having at least one candidate.
std::vector<Line> linesOf(const std::vector<RecognizedTextObservation>& observations) {
    std::vector<Line> lines;
    for (const auto& observation : observations) {
        lines.push_back({observation.topCandidates(1).front().string, observation.boundingBox});
    }
    return lines;
}

// Stands in for the attempts of each request kind, which live with the attempts
// themselves: it sets a copy of the caller's request up for the model, writes the
// request's details, skips the models in `modelsWithoutLanguage` the way a language skip
// does, applies the backend and performs the copy with the scripted recognizer.
class ScriptedAttempts {
public:
    // Filled at the start of every call, even one that ends in a skip, so the entries line up with
    // the attempts in the trace.
    std::vector<std::pair<Model, Backend>> calls;
    std::set<Model> modelsWithoutLanguage;
    std::vector<std::string> requestedLanguages;

    // The returned function keeps a pointer to this object, so the object must outlive the run. In
    // the fixture it is a member and does.
    LegacyAttempt legacy() {
        return [this](Model model, Backend backend, const VNRecognizeTextRequest& request, RecognitionTrace& trace,
                      const std::string&, std::span<const std::uint8_t> image, std::stop_token) {
            calls.emplace_back(model, backend);
            auto copy = copyLegacyRequest(request);
            // The primary model keeps the caller's own level. The other models replace it on the
            // copy.
            if (model != Model::primary) copy.recognitionLevel = levelOf(model);
            // The two revision 2 models differ only in level, so both set the same revision.
            if (model == Model::revision2Accurate || model == Model::revision2Fast) copy.revision = 2;
            return performOlder(model, backend, copy, trace, image);
        };
    }

    // Serves both halves of a newer run: revision 2 models go to an older request, and the rest
    // work on a copy of the newer one.
    ModernAttempt modern() {
        return [this](Model model, Backend backend, const RecognizeTextRequest& request, RecognitionTrace& trace,
                      const std::vector<std::string>& requested, const std::string&,
                      std::span<const std::uint8_t> image, std::stop_token stopToken) -> AttemptLines {
            calls.emplace_back(model, backend);
            // Overwritten on each call, so a test sees the languages passed to the latest attempt.
            requestedLanguages = requested;
            if (model == Model::revision2Accurate || model == Model::revision2Fast) {
                // Built from the recognizer alone, because these tests look at the order of
                // attempts. The caller's other settings are not carried over here.
                VNRecognizeTextRequest older(request.recognizer());
                older.revision = 2;
                older.recognitionLevel = levelOf(model);
                return performOlder(model, backend, older, trace, image);
            }
            auto copy = copyModernRequest(request);
            if (model == Model::fast) copy.recognitionLevel = RecognitionLevel::fast;
            trace.attempts.back().api = "modern";
            // The language is checked before the backend, so a model ruled out by language does
            // not have its devices set up. Either skip returns no value, which the loop must tell
            // apart from an empty list, meaning that recognition ran and found nothing.
            if (skipsLanguage(model, trace) || !applyBackend(copy, backend, &trace)) return std::nullopt;
            // Has to come after the setup and before the perform, so that an error is filed under
            // the phase it happened in.
            trace.markRecognition();
            // The newer request takes the stop token and can be interrupted. The older path below
            // passes none.
            return linesOf(copy.perform(image, std::move(stopToken)));
        };
    }

private:
    static RecognitionLevel levelOf(Model model) {
        return model == Model::fast || model == Model::revision2Fast ? RecognitionLevel::fast
                                                                     : RecognitionLevel::accurate;
    }

    // skipsModel is what separates the two kinds of skip: with it set the loop leaves the model,
    // without it the loop goes on to the model's next backend.
    bool skipsLanguage(Model model, RecognitionTrace& trace) const {
        if (!modelsWithoutLanguage.contains(model)) return false;
        trace.attempts.back().skipReason = "Selected language en-US is not supported by this model";
        trace.attempts.back().skipsModel = true;
        return true;
    }

    AttemptLines performOlder(Model model, Backend backend, VNRecognizeTextRequest& copy, RecognitionTrace& trace,
                              std::span<const std::uint8_t> image) const {
        // Interface and revision are written before the possible skip, so a skipped attempt still
        // shows what it would have used.
        trace.attempts.back().api = "legacy";
        trace.attempts.back().revision = std::to_string(copy.revision);
        if (skipsLanguage(model, trace) || !applyBackend(copy, backend, &trace)) return std::nullopt;
        trace.markRecognition();
        platform::vision::VNImageRequestHandler(image).perform(copy);
        // The perform leaves its results in the request. If there are none they count as an empty
        // list, that is as no text, and not as a skip.
        return linesOf(copy.results().value_or(std::vector<RecognizedTextObservation>{}));
    }
};

class RecognitionWithRecoveryTest : public test::RecoveryTest {
protected:
    ScriptedAttempts attempts;
    // Both requests share the fixture's recognizer, which comes from the base class and so exists
    // before these members.
    VNRecognizeTextRequest legacyRequest{recognizer};
    RecognizeTextRequest modernRequest{recognizer};

    Result recognizeLegacy(const ErrorPtr& priorError = nullptr, std::stop_token stopToken = {}) {
        return recognizeWith(attempts.legacy(), image, legacyRequest, "en-US", "Context: test", priorError,
                             std::move(stopToken));
    }

    Result recognizeModern(const ErrorPtr& priorError = nullptr, std::stop_token stopToken = {}) {
        return recognizeWith(attempts.modern(), image, modernRequest, "en-US", "Context: test", priorError,
                             std::move(stopToken));
    }

    // Each attempt as "backend state" and, for the attempts the loop ran, the model first.
    std::vector<std::string> describe(const RecognitionDiagnostics& diagnostics) const {
        std::vector<std::string> result;
        // A prior error adds a record without a call to the attempts, so the records can outnumber
        // the calls. With six records and five calls the offset is 1: record 0 is labelled by its
        // interface, VisionKit, and record 1 takes its model from call 0. There must not be more
        // calls than records, or the unsigned subtraction would wrap.
        const std::size_t offset = diagnostics.attempts.size() - attempts.calls.size();
        for (std::size_t index = 0; index < diagnostics.attempts.size(); ++index) {
            const auto& attempt = diagnostics.attempts[index];
            const std::string text =
                index < offset ? attempt.api : std::string(rawValue(attempts.calls[index - offset].first));
            result.push_back(text + " " + attempt.backend + " " + attempt.state);
        }
        return result;
    }
};

// --- The order of attempts -------------------------------------------------------------

enum class Kind { legacy, modern };

// The revision applies to the older request; for the newer kind it has no effect on the run. The
// name also becomes part of the test's name, so it must be unique and made of letters and digits.
struct OrderCase {
    std::string name;
    Kind kind;
    int version;
    RecognitionLevel level;
    int revision;
    bool withGPU;
    bool priorError;
    std::string route;
    std::vector<std::string> attempts;  // "model backend state"; "E" ran and failed, "S" skipped
};

std::ostream& operator<<(std::ostream& out, const OrderCase& row) { return out << row.name; }

class AttemptOrderTest : public RecognitionWithRecoveryTest, public ::testing::WithParamInterface<OrderCase> {};

// Every call fails with an error that allows another try, so the run goes through its full list
// before it fails.
TEST_P(AttemptOrderTest, TriesEveryModelOnEachOfItsBackendsInOrder) {
    const auto& row = GetParam();
    ScopedCapabilityProfile profile(CapabilityProfile{row.version});
    if (row.withGPU) recognizer->setComputeStageDevices(test::stagesWithGPU());
    recognizer->setFallbackOutcome(makeVNError(platform::vision::VNErrorInternalError, "recoverable"));
    legacyRequest.recognitionLevel = row.level;
    legacyRequest.revision = row.revision;
    modernRequest.recognitionLevel = row.level;
    // Uses a different code from the scripted error, so the checks below can tell which of the two
    // the run reports.
    const ErrorPtr prior = row.priorError ? makeVNError(platform::vision::VNErrorOperationFailed) : nullptr;

    const auto failure = failureOf([&] { row.kind == Kind::legacy ? recognizeLegacy(prior) : recognizeModern(prior); });

    EXPECT_EQ(describe(failure.diagnostics()), row.attempts);
    EXPECT_EQ(failure.diagnostics().route, row.route);
    // The prior error is replaced by later ones: the failure carries the error of the last attempt
    // that ran, not that of the first.
    EXPECT_EQ(failure.underlying()->code(), platform::vision::VNErrorInternalError) << "the last recoverable error";
    EXPECT_EQ(failure.diagnostics().outcome, "failed");
    EXPECT_EQ(failure.diagnostics().category, "01");
}

// Four models with three backends each. The gpu entries are skips, so the recognizer itself is
// called eight times.
const std::vector<std::string> kTwelveOnACpuOnlyRecognizer{
    "primary automatic E",           "primary gpu S",           "primary cpu E",
    "fast automatic E",              "fast gpu S",              "fast cpu E",
    "revision2Accurate automatic E", "revision2Accurate gpu S", "revision2Accurate cpu E",
    "revision2Fast automatic E",     "revision2Fast gpu S",     "revision2Fast cpu E"};

// Starting at the fast level removes the separate fast model, which leaves three models and nine
// attempts.
const std::vector<std::string> kFastLevelWithGPU{
    "primary automatic E",           "primary gpu E",           "primary cpu E",
    "revision2Accurate automatic E", "revision2Accurate gpu E", "revision2Accurate cpu E",
    "revision2Fast automatic E",     "revision2Fast gpu E",     "revision2Fast cpu E"};

// On versions 12 and 13 the older runs have no gpu entry at all, not even a skipped one. A prior
// error counts as the primary model's automatic attempt, so that one is left out while later
// models keep theirs: for the older request with a GPU at revision 2 that gives one prior record,
// two primary attempts and three fast ones.
INSTANTIATE_TEST_SUITE_P(
    Cases, AttemptOrderTest,
    ::testing::Values(
        OrderCase{"OlderAccurateRevision3OnACpuOnlyRecognizer", Kind::legacy, 15, RecognitionLevel::accurate, 3,
                  false, false, "L", kTwelveOnACpuOnlyRecognizer},
        OrderCase{"OlderFastRevision3Version14WithGPU", Kind::legacy, 14, RecognitionLevel::fast, 3, true, false, "L",
                  kFastLevelWithGPU},
        OrderCase{"OlderAccurateRevision2Version12", Kind::legacy, 12, RecognitionLevel::accurate, 2, true, false, "L",
                  {"primary automatic E", "primary cpu E", "fast automatic E", "fast cpu E"}},
        OrderCase{"OlderFastRevision2Version13", Kind::legacy, 13, RecognitionLevel::fast, 2, true, false, "L",
                  {"primary automatic E", "primary cpu E"}},
        OrderCase{"NewerAccurateOnACpuOnlyRecognizer", Kind::modern, 15, RecognitionLevel::accurate, 3, false, false,
                  "M", kTwelveOnACpuOnlyRecognizer},
        OrderCase{"NewerFastWithGPU", Kind::modern, 15, RecognitionLevel::fast, 3, true, false, "M",
                  kFastLevelWithGPU},
        OrderCase{"OlderAfterAPriorErrorWithGPU",
                  Kind::legacy,
                  14,
                  RecognitionLevel::accurate,
                  2,
                  true,
                  true,
                  "IL",
                  {"VisionKit automatic E", "primary gpu E", "primary cpu E", "fast automatic E", "fast gpu E",
                   "fast cpu E"}},
        OrderCase{"OlderAfterAPriorErrorVersion12",
                  Kind::legacy,
                  12,
                  RecognitionLevel::accurate,
                  2,
                  false,
                  true,
                  "IL",
                  {"VisionKit automatic E", "primary cpu E", "fast automatic E", "fast cpu E"}},
        OrderCase{"NewerFastAfterAPriorErrorOnACpuOnlyRecognizer",
                  Kind::modern,
                  15,
                  RecognitionLevel::fast,
                  3,
                  false,
                  true,
                  "IM",
                  {"VisionKit automatic E", "primary gpu S", "primary cpu E", "revision2Accurate automatic E",
                   "revision2Accurate gpu S", "revision2Accurate cpu E", "revision2Fast automatic E",
                   "revision2Fast gpu S", "revision2Fast cpu E"}}),
    [](const auto& testInfo) { return testInfo.param.name; });

TEST(ModelList, FollowsTheLevelAndRevisionOfTheOlderRequest) {
    using Models = std::vector<Model>;
    // The first argument is true for an accurate request. Fast is worth trying only then, and the
    // two revision 2 models only when the request is not already at revision 2.
    EXPECT_EQ(modelList(true, 3),
              (Models{Model::primary, Model::fast, Model::revision2Accurate, Model::revision2Fast}));
    EXPECT_EQ(modelList(false, 3), (Models{Model::primary, Model::revision2Accurate, Model::revision2Fast}));
    EXPECT_EQ(modelList(true, 2), (Models{Model::primary, Model::fast}));
    EXPECT_EQ(modelList(false, 2), Models{Model::primary});
}

// --- How a run ends ---------------------------------------------------------------------

TEST_F(RecognitionWithRecoveryTest, AFirstAttemptWithLinesSucceedsAtOnceWithoutALogLine) {
    platform::LogCapture log;
    recognizer->enqueueLines({"  Hello  ", "World"});

    const auto result = recognizeLegacy();

    ASSERT_EQ(result.lines.size(), 2U);
    // The text is passed on as read, with its outer spaces.
    EXPECT_EQ(result.lines[0].text, "  Hello  ");
    // Vision measures from the lower left corner, so the second of two lines has the lower half.
    EXPECT_EQ(result.lines[1].boundingBox, (platform::vision::NormalizedRect{0.0, 0.0, 1.0, 0.5}));
    EXPECT_EQ(result.diagnostics.outcome, "succeeded");
    EXPECT_EQ(result.diagnostics.category, "00");
    EXPECT_TRUE(result.diagnostics.finalErrors.empty());
    ASSERT_EQ(result.diagnostics.attempts.size(), 1U);
    EXPECT_EQ(result.diagnostics.attempts[0].state, "O");
    EXPECT_EQ(result.diagnostics.attempts[0].resultCount, 2);
    EXPECT_EQ(result.diagnostics.configuration,
              "Preferred language: en-US\nContext: test\ncorrection: true; customWordCount: 0\n"
              "Image dimensions: 64x32");
    // A log line is written when a run recovers, not when the first attempt succeeds.
    EXPECT_TRUE(log.entries().empty());
}

// An empty result means the model worked and saw nothing, so other backends of the same model are
// not tried. The run goes from primary on automatic straight to fast on automatic.
TEST_F(RecognitionWithRecoveryTest, AnEmptyResultMovesOnToTheNextModelAndARecoveryIsLogged) {
    platform::LogCapture log;
    recognizer->enqueueLines({});
    recognizer->enqueueLines({"found by the fast model"});

    const auto result = recognizeLegacy();

    EXPECT_EQ(attempts.calls, (std::vector<std::pair<Model, Backend>>{{Model::primary, Backend::automatic},
                                                                      {Model::fast, Backend::automatic}}));
    EXPECT_EQ(describe(result.diagnostics), (std::vector<std::string>{"primary automatic N", "fast automatic O"}));
    EXPECT_EQ(result.diagnostics.attempts[0].resultCount, 0);
    EXPECT_EQ(result.diagnostics.outcome, "recovered");
    const auto entries = log.entries();
    ASSERT_EQ(entries.size(), 1U);
    EXPECT_EQ(entries[0].category, "TextRecognitionRecovery");
    EXPECT_EQ(entries[0].level, platform::LogLevel::notice);
    // Compares the redacted form with the full report, so the report must reach the log without
    // any part being masked.
    EXPECT_EQ(entries[0].redacted(), "OCR recovered: " + result.diagnostics.report());
}

// The first call fails, gpu is skipped and the cpu attempt finds nothing. The other three models
// then fail or skip on all three backends, which makes 3 + 9 = 12 attempts. One completed attempt
// without text is enough for the run to return an empty result, whatever errors came before or
// after it.
TEST_F(RecognitionWithRecoveryTest, NoTextAfterRecoverableErrorsIsAResultNotAnError) {
    recognizer->enqueueError(makeVNError(platform::vision::VNErrorOutOfMemory));
    recognizer->enqueueLines({});  // primary on the cpu, after the gpu was skipped
    recognizer->setFallbackOutcome(makeVNError(platform::vision::VNErrorInternalError));

    const auto result = recognizeLegacy();

    EXPECT_TRUE(result.lines.empty());
    EXPECT_EQ(result.diagnostics.outcome, "no text");
    EXPECT_EQ(result.diagnostics.category, "00");
    EXPECT_EQ(describe(result.diagnostics).front(), "primary automatic E");
    EXPECT_EQ(describe(result.diagnostics)[2], "primary cpu N");
    EXPECT_EQ(result.diagnostics.attempts.size(), 12U);
}

TEST_F(RecognitionWithRecoveryTest, AnErrorNoOtherAttemptCanCureEndsTheRunAtOnce) {
    recognizer->enqueueError(makeVNError(platform::vision::VNErrorInvalidImage));

    const auto failure = failureOf([&] { recognizeLegacy(); });

    // The fallback models were never asked, since an invalid image stays invalid for all of them.
    EXPECT_EQ(recognizer->callCount(), 1U);
    EXPECT_EQ(failure.underlying()->code(), platform::vision::VNErrorInvalidImage);
    EXPECT_EQ(failure.diagnostics().category, "02");
    ASSERT_EQ(failure.diagnostics().attempts.size(), 1U);
    EXPECT_EQ(failure.diagnostics().attempts[0].state, "E");
    EXPECT_EQ(failure.diagnostics().attempts[0].errors.front().code, platform::vision::VNErrorInvalidImage);
    EXPECT_EQ(failure.diagnostics().finalErrors.front().code, platform::vision::VNErrorInvalidImage);
}

// The counterpart of the case above: an earlier empty result does not soften an error that rules
// out further tries.
TEST_F(RecognitionWithRecoveryTest, AnErrorNoOtherAttemptCanCureEndsTheRunEvenAfterAnEmptyResult) {
    recognizer->enqueueLines({});
    recognizer->enqueueError(makeVNError(platform::vision::VNErrorInvalidFormat));

    const auto failure = failureOf([&] { recognizeModern(); });

    // The scripted error has arrived as the newer interface's own error type, so the check is on
    // its case and not on a number.
    const auto* visionError = dynamic_cast<const platform::vision::VisionError*>(failure.underlying().get());
    ASSERT_NE(visionError, nullptr);
    EXPECT_EQ(visionError->errorCase(), platform::vision::VisionError::Case::invalidFormat);
    EXPECT_EQ(failure.diagnostics().category, "02");
    EXPECT_EQ(describe(failure.diagnostics()), (std::vector<std::string>{"primary automatic N", "fast automatic E"}));
}

// No attempt ran, so there is no error to pass on and the run has to supply one itself. Its empty
// user info shows that it was not taken from an attempt. Each model appears once because a
// language skip drops the remaining backends.
TEST_F(RecognitionWithRecoveryTest, WhenEveryAttemptIsSkippedTheRunFailsWithAnOperationFailure) {
    attempts.modelsWithoutLanguage = {Model::primary, Model::fast, Model::revision2Accurate, Model::revision2Fast};

    const auto failure = failureOf([&] { recognizeLegacy(); });

    EXPECT_EQ(failure.underlying()->domain(), platform::VNErrorDomain);
    EXPECT_EQ(failure.underlying()->code(), 3);
    EXPECT_TRUE(failure.underlying()->userInfo().empty());
    EXPECT_EQ(describe(failure.diagnostics()),
              (std::vector<std::string>{"primary automatic S", "fast automatic S", "revision2Accurate automatic S",
                                        "revision2Fast automatic S"}));
    // A skipped attempt is closed like any other and so has an elapsed time.
    EXPECT_TRUE(failure.diagnostics().attempts[0].elapsedMilliseconds.has_value());
    EXPECT_EQ(recognizer->callCount(), 0U);
}

// Of the three outcomes, the first two go to primary on automatic and cpu, with the skipped gpu
// between them using none. Fast is left after its single skip, also without a call, so the third
// outcome reaches revision 2.
TEST_F(RecognitionWithRecoveryTest, ALanguageSkipEndsTheModelAndABackendSkipOnlyTheBackend) {
    attempts.modelsWithoutLanguage = {Model::fast};
    recognizer->enqueueError(makeVNError(platform::vision::VNErrorInternalError));
    recognizer->enqueueError(makeVNError(platform::vision::VNErrorInternalError));
    recognizer->enqueueLines({"revision 2"});

    const auto result = recognizeLegacy();

    EXPECT_EQ(describe(result.diagnostics),
              (std::vector<std::string>{"primary automatic E", "primary gpu S", "primary cpu E", "fast automatic S",
                                        "revision2Accurate automatic O"}));
    EXPECT_EQ(recognizer->calls().back().configuration.revision, 2);
}

// --- A prior error ----------------------------------------------------------------------

TEST_F(RecognitionWithRecoveryTest, ARecoverablePriorErrorIsRecordedAndPrimaryStartsOnTheGpu) {
    platform::LogCapture log;
    recognizer->setComputeStageDevices(test::stagesWithGPU());
    recognizer->enqueueLines({"after VisionKit"});

    const auto result = recognizeLegacy(makeVNError(platform::vision::VNErrorInternalError, "VisionKit failed"));

    EXPECT_EQ(result.diagnostics.outcome, "recovered");
    EXPECT_EQ(result.diagnostics.route, "IL");
    ASSERT_EQ(result.diagnostics.attempts.size(), 2U);
    // The prior error gets a record of its own, as if an attempt had failed during recognition, so
    // the report shows the whole history.
    const auto& prior = result.diagnostics.attempts[0];
    EXPECT_EQ(prior.api, "VisionKit");
    EXPECT_EQ(prior.backend, "automatic");
    EXPECT_EQ(prior.selectedDevices, "automatic selection (no compute controls)");
    EXPECT_EQ(prior.state, "E");
    EXPECT_EQ(prior.phase, "recognition");
    EXPECT_EQ(prior.errors.front().code, platform::vision::VNErrorInternalError);
    // The earlier recognition already stood for the automatic choice of devices, so the primary
    // model begins with the next backend.
    EXPECT_EQ(attempts.calls.front(), std::make_pair(Model::primary, Backend::gpu));
    EXPECT_EQ(recognizer->calls().front().configuration.computeDevices.at(ComputeStage::main), ComputeDevice::gpu());
    // The first attempt of the loop succeeded, yet the run still counts as recovered and is
    // logged, because of the prior error.
    EXPECT_EQ(log.entries().size(), 1U);
}

// The prior error is judged by the same rule as an attempt's error, before the loop starts. The
// record of it is still written, so the failure has one attempt and the recognizer was not needed.
TEST_F(RecognitionWithRecoveryTest, APriorErrorNoAttemptCanCureEndsTheRunBeforeAnyAttempt) {
    const auto failure =
        failureOf([&] { recognizeModern(makeVNError(platform::vision::VNErrorInvalidImage)); });

    EXPECT_EQ(failure.underlying()->code(), platform::vision::VNErrorInvalidImage);
    EXPECT_EQ(failure.diagnostics().route, "IM");
    ASSERT_EQ(failure.diagnostics().attempts.size(), 1U);
    EXPECT_EQ(failure.diagnostics().attempts[0].api, "VisionKit");
    EXPECT_TRUE(attempts.calls.empty());
}

TEST_F(RecognitionWithRecoveryTest, ACancelledPriorErrorIsThrownUnchanged) {
    // Already stopped before use, so the second call below has two cancellations to choose from.
    std::stop_source stopped;
    stopped.request_stop();
    EXPECT_THROW(recognizeLegacy(std::make_shared<platform::CancellationError>()), platform::CancellationError);
    // A prior cancellation wins over the task's own: nothing is checked before it.
    const auto error = test::thrownError(
        [&] { recognizeLegacy(makeVNError(platform::vision::VNErrorRequestCancelled), stopped.get_token()); });
    // A Vision cancellation code counts as cancellation too. It comes back with its own domain and
    // code and is not turned into a recognition failure.
    ASSERT_TRUE(error) << "nothing was thrown";
    EXPECT_EQ(error->domain(), platform::VNErrorDomain);
    EXPECT_EQ(error->code(), platform::vision::VNErrorRequestCancelled);
    EXPECT_TRUE(attempts.calls.empty());
}

// --- Cancellation -----------------------------------------------------------------------

TEST_F(RecognitionWithRecoveryTest, ACancelledTaskStopsBeforeTheFirstAttempt) {
    // The stop is requested before the run starts, so the check has to come ahead of the first
    // attempt for the calls to stay empty.
    std::stop_source stop;
    stop.request_stop();
    EXPECT_THROW(recognizeModern(nullptr, stop.get_token()), platform::CancellationError);
    EXPECT_TRUE(attempts.calls.empty());
    EXPECT_EQ(recognizer->callCount(), 0U);
}

TEST_F(RecognitionWithRecoveryTest, LinesThatArriveAfterCancellationAreDroppedAndTheCancellationThrown) {
    std::stop_source stop;
    // The loop is called directly with a trace owned by the test, because the exception carries no
    // diagnostics and the trace is the only place left to look.
    RecognitionTrace trace("L", "Configuration: test", image);
    const auto attempt = [&](Model, Backend) -> AttemptLines {
        trace.markRecognition();
        // Stops the run after the recognition is marked and before the lines are returned, so the
        // loop must check again once it has them.
        stop.request_stop();
        return std::vector<Line>{{"too late", {}}};
    };

    EXPECT_THROW(runAttempts({Model::primary, Model::fast}, true, nullptr, trace, attempt, stop.get_token()),
                 platform::CancellationError);

    ASSERT_EQ(trace.attempts.size(), 1U);
    // The attempt keeps the state set by markRecognition: the lines were dropped before they could
    // be counted as a success. The second model in the list is not started.
    EXPECT_EQ(trace.attempts[0].state, "E");
    EXPECT_FALSE(trace.attempts[0].resultCount.has_value());
    ASSERT_EQ(trace.attempts[0].errors.size(), 1U);
    EXPECT_EQ(trace.attempts[0].errors[0].domain, platform::CancellationError().domain());
}

TEST_F(RecognitionWithRecoveryTest, ATaskCancelledWhileTheOlderRequestPerformsEndsWhenThePerformReturns) {
    std::promise<void> started;
    // Holds the perform open until the stop has been requested. Without it the lines could be
    // returned first and the run would succeed.
    std::latch cancelled(1);
    recognizer->enqueue(FakeRecognizer::Action([&](const FakeRecognizer::Call&, std::stop_token) {
        started.set_value();
        cancelled.wait();  // an older perform cannot be stopped: it runs to its end
        return FakeRecognizer::observations({"read after the cancellation"});
    }));
    std::stop_source stop;
    // Carries the result out of the worker, since an exception that leaves a thread's function
    // would end the program.
    std::promise<void> outcome;
    std::thread worker([&] {
        try {
            recognizeLegacy(nullptr, stop.get_token());
            outcome.set_value();
        } catch (...) {
            outcome.set_exception(std::current_exception());
        }
    });

    started.get_future().wait();
    stop.request_stop();
    // The order matters: wait for the start, request the stop, and only then let the perform
    // return.
    cancelled.count_down();
    worker.join();

    EXPECT_THROW(outcome.get_future().get(), platform::CancellationError);
    // One call shows that the run did not go on to another attempt after the perform came back.
    EXPECT_EQ(attempts.calls.size(), 1U);
}

// Here the exception comes from inside the recognizer. The newer request hands its token down, so
// the check after the stop throws at once, and the loop must not wrap it as a recognition failure
// or try again.
TEST_F(RecognitionWithRecoveryTest, ACancellationThrownByAnAttemptIsRecordedAndPassedOnUnwrapped) {
    std::stop_source stop;
    recognizer->enqueue(FakeRecognizer::Action([&stop](const FakeRecognizer::Call&, std::stop_token token) {
        stop.request_stop();
        platform::checkCancellation(token);
        return std::vector<RecognizedTextObservation>{};
    }));
    EXPECT_THROW(recognizeModern(nullptr, stop.get_token()), platform::CancellationError);
    EXPECT_EQ(attempts.calls.size(), 1U);
}

// --- The two entries --------------------------------------------------------------------

TEST_F(RecognitionWithRecoveryTest, TheNewerEntryDescribesItsRequestAndPassesMinimalLanguages) {
    // Shortening keeps a region that carries meaning: en-US becomes en, but fr-CA stays as it is
    // and zh-Hant becomes zh-TW.
    modernRequest.recognitionLanguages = {Language("en-US"), Language("zh-Hant"), Language("fr-CA")};
    modernRequest.automaticallyDetectsLanguage = true;
    modernRequest.customWords = {"Corvane", "Tesseract"};
    recognizer->enqueueLines({"text"});

    const auto result = recognizeModern();

    EXPECT_EQ(result.diagnostics.route, "M");
    // Compared with the older entry, the text also states whether languages are detected
    // automatically.
    EXPECT_EQ(result.diagnostics.configuration,
              "Preferred language: en-US\nContext: test\nautoLanguage: true; correction: true; customWordCount: 2\n"
              "Image dimensions: 64x32");
    EXPECT_EQ(attempts.requestedLanguages, (std::vector<std::string>{"en", "zh-TW", "fr-CA"}));
    EXPECT_EQ(result.diagnostics.attempts[0].api, "modern");
}

// With a GPU stage and errors throughout, the run changes level, revision and devices many times
// over. All of that must happen on copies.
TEST_F(RecognitionWithRecoveryTest, TheCallersRequestIsNeverChanged) {
    recognizer->setComputeStageDevices(test::stagesWithGPU());
    recognizer->setFallbackOutcome(makeVNError(platform::vision::VNErrorInternalError));
    // Taken before the run as a value to compare with, so a change to the request cannot alter it.
    const auto before = legacyRequest.configuration();
    (void)failureOf([&] { recognizeLegacy(); });
    EXPECT_EQ(legacyRequest.configuration(), before);
    // Results are written into the request that was performed, so an empty value here shows that
    // the caller's own request was not performed.
    EXPECT_FALSE(legacyRequest.results().has_value());
}

}  // namespace
}  // namespace corvane::TextRecognitionRecovery
