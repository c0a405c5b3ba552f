/*
 * Runs text recognition over the backends in the order automatic, gpu, cpu against a scripted
 * recognizer, and checks which attempts are made, what is logged and which error comes out.
 * Outcomes are queued before the run, and each real call uses up the next one; a skipped backend
 * uses none. An earlier error passed to the run stands in for the automatic attempt, so only the
 * forced backends remain. Failures carry diagnostics that list each attempt, while cancellation
 * comes out as its own type.
 */
#include "TextRecognitionSupport/recovery/BackendsOnlyRecognition.h"
#include "TextRecognitionSupport/recovery/RecognitionFailure.h"
#include "platform/foundation/CancellationError.h"
#include "platform/foundation/CapabilityProfile.h"
#include "platform/foundation/Log.h"
#include "platform/vision/VNError.h"
#include "tests/TextRecognitionSupport/recovery/AttemptFixtures.h"
#include "tests/TextRecognitionSupport/recovery/RecoveryFixtures.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <stop_token>
#include <string>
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
using platform::vision::RecognizedTextObservation;
using platform::vision::RecognizeTextRequest;
using platform::vision::VNRecognizeTextRequest;
using test::failureOf;
using ::testing::HasSubstr;
using ::testing::Not;
using ::testing::StartsWith;

class BackendsOnlyRecognitionTest : public test::RecoveryTest {
protected:
    platform::LogCapture log;
    VNRecognizeTextRequest legacyRequest{recognizer};
    RecognizeTextRequest modernRequest{recognizer};

    // Reads the messages in their redacted form, where private values show as <private>, so a test
    // can also prove that an error's detail stays out of the log.
    std::vector<std::string> loggedMessages() const {
        std::vector<std::string> messages;
        for (const auto& entry : log.entries()) messages.push_back(entry.redacted());
        return messages;
    }

    // Shortens each attempt to its backend and state letter: "gpu E" is an attempt that ended in
    // an error, "gpu S" one that was skipped.
    static std::vector<std::string> backendsAndStates(const RecognitionDiagnostics& diagnostics) {
        std::vector<std::string> result;
        for (const auto& attempt : diagnostics.attempts) result.push_back(attempt.backend + " " + attempt.state);
        return result;
    }
};

// Nothing is queued, so the recognizer finds no text. An empty result still counts as success and
// must not set off the gpu or cpu attempt.
TEST_F(BackendsOnlyRecognitionTest, AnAutomaticAttemptThatFindsNothingEndsTheRun) {
    const auto observations = recognizeBackendsOnly(image, legacyRequest, nullptr);

    EXPECT_TRUE(observations.empty());
    ASSERT_EQ(recognizer->callCount(), 1U);
    // No pinned devices means that the choice was left to the system.
    EXPECT_TRUE(recognizer->calls()[0].configuration.computeDevices.empty());
    EXPECT_TRUE(log.entries().empty()) << "a run on the automatic backend is not a recovery";
}

// The earlier error is logged as the failed automatic attempt. The recognizer's default stages
// offer no gpu, so that backend is skipped without a call and the one queued result goes to the
// cpu. This gives three messages for a single call: failed, unavailable, recovered.
TEST_F(BackendsOnlyRecognitionTest, AfterARecoverableEarlierErrorOnlyTheForcedBackendsAreTried) {
    recognizer->enqueueLines({"on the cpu"});
    const ErrorPtr earlier = makeVNError(platform::vision::VNErrorInternalError, "VisionKit failed");

    const auto observations = recognizeBackendsOnly(image, legacyRequest, earlier);

    ASSERT_EQ(observations.size(), 1U);
    EXPECT_EQ(observations[0].candidates[0].string, "on the cpu");
    ASSERT_EQ(recognizer->callCount(), 1U);
    EXPECT_EQ(recognizer->calls()[0].configuration.computeDevices.at(ComputeStage::main), ComputeDevice::cpu());
    const auto messages = loggedMessages();
    ASSERT_EQ(messages.size(), 3U);
    EXPECT_THAT(messages[0], StartsWith("OCR attempt failed: supportCode=01, incident="));
    EXPECT_THAT(messages[0], HasSubstr(", route=IL, phase=recognition, backend=automatic, os="));
    EXPECT_THAT(messages[0], HasSubstr(", build="));
    EXPECT_THAT(messages[0], HasSubstr(", domain=VNErrorDomain, code=9, computeSignature=false, detail=<private>"));
    EXPECT_THAT(messages[1], StartsWith("OCR backend unavailable: gpu, incident="));
    EXPECT_THAT(messages[1], HasSubstr(", reason=No stage supports GPU; avoid duplicating the CPU attempt"));
    EXPECT_THAT(messages[2], StartsWith("OCR recovered using cpu, incident="));
    EXPECT_EQ(log.entries()[0].level, platform::LogLevel::error);
    EXPECT_EQ(log.entries()[2].level, platform::LogLevel::notice);
}

// Version 13 has no device choice per stage, so cpu is forced through the request's own switch.
// The gpu cannot be forced there and makes no call, which leaves one call in all.
TEST_F(BackendsOnlyRecognitionTest, BeforeVersion14TheOnlyForcedBackendIsTheCpuOnlySwitch) {
    ScopedCapabilityProfile profile(CapabilityProfile{13});
    const auto observations =
        recognizeBackendsOnly(image, legacyRequest, makeVNError(platform::vision::VNErrorOutOfMemory));
    EXPECT_TRUE(observations.empty());
    ASSERT_EQ(recognizer->callCount(), 1U);
    EXPECT_TRUE(recognizer->calls()[0].configuration.usesCPUOnly);
}

TEST_F(BackendsOnlyRecognitionTest, WhenEveryBackendFailsRecoverablyTheLastErrorIsThrown) {
    // With a gpu on offer no backend is skipped, so the three queued errors go to automatic, gpu
    // and cpu in that order.
    recognizer->setComputeStageDevices(test::stagesWithGPU());
    recognizer->enqueueError(makeVNError(platform::vision::VNErrorInternalError));
    recognizer->enqueueError(makeVNError(platform::vision::VNErrorOutOfMemory));
    recognizer->enqueueError(makeVNError(platform::vision::VNErrorOperationFailed, "e5rt failure"));
    legacyRequest.recognitionLanguages = {"en-US", "fr-FR"};
    legacyRequest.customWords = {"Corvane"};
    legacyRequest.automaticallyDetectsLanguage = true;

    const auto failure = failureOf([&] { recognizeBackendsOnly(image, legacyRequest, nullptr); });

    // The thrown failure wraps the error of the last attempt, here the cpu's, and not the first
    // one.
    EXPECT_EQ(failure.underlying()->code(), platform::vision::VNErrorOperationFailed);
    EXPECT_EQ(failure.diagnostics().route, "L");
    EXPECT_EQ(failure.diagnostics().configuration,
              "Revision: 3; level: 0; languages: en-US,fr-FR; autoLanguage: true; correction: true; "
              "customWordCount: 1\nImage dimensions: 64x32");
    EXPECT_EQ(backendsAndStates(failure.diagnostics()),
              (std::vector<std::string>{"automatic E", "gpu E", "cpu E"}));
    // Forcing the gpu pins it just where a stage supports it; postProcessing does not, so it falls
    // back to the cpu.
    EXPECT_EQ(failure.diagnostics().attempts[1].selectedDevices, "main: gpu; postProcessing: cpu");
    // The runtime name is found in the error's text: "e5rt failure" yields "e5rt", and the log
    // line for the same attempt says computeSignature=true.
    EXPECT_EQ(failure.diagnostics().attempts[2].errors.front().runtime, "e5rt");
    const auto messages = loggedMessages();
    ASSERT_EQ(messages.size(), 3U);
    EXPECT_THAT(messages[2], HasSubstr("backend=cpu"));
    EXPECT_THAT(messages[2], HasSubstr("computeSignature=true"));
    EXPECT_THAT(messages[2], Not(HasSubstr("e5rt failure"))) << "the detail is private";
}

TEST_F(BackendsOnlyRecognitionTest, WhenEveryBackendIsSkippedAfterAnEarlierErrorThatErrorIsThrown) {
    // The main stage offers neither gpu nor cpu, so both forced backends are skipped and the
    // recognizer is never called.
    recognizer->setComputeStageDevices({{ComputeStage::main, {ComputeDevice::neuralEngine()}}});
    const ErrorPtr earlier = makeVNError(platform::vision::VNErrorInternalError);

    const auto failure = failureOf([&] { recognizeBackendsOnly(image, legacyRequest, earlier); });

    // No attempt of this run produced an error, so the caller gets back the very object it passed
    // in.
    EXPECT_EQ(failure.underlying(), earlier);
    EXPECT_EQ(failure.diagnostics().route, "IL");
    EXPECT_EQ(backendsAndStates(failure.diagnostics()), (std::vector<std::string>{"automatic E", "gpu S", "cpu S"}));
    EXPECT_EQ(failure.diagnostics().attempts[0].selectedDevices, "automatic selection (no compute controls)");
    EXPECT_EQ(failure.diagnostics().attempts[2].skipReason, "No compatible cpu fallback device for stage main");
    EXPECT_EQ(recognizer->callCount(), 0U);
}

// Two kinds of earlier error end the run at once. A cancellation is rethrown as itself, without
// diagnostics around it; an invalid image is wrapped in a failure whose single attempt is the
// automatic one that the error stands for.
TEST_F(BackendsOnlyRecognitionTest, AnEarlierErrorNoAttemptCanCureEndsTheRunBeforeAnything) {
    EXPECT_THROW(recognizeBackendsOnly(image, modernRequest, std::make_shared<platform::CancellationError>()),
                 platform::CancellationError);

    const auto failure = failureOf(
        [&] { recognizeBackendsOnly(image, modernRequest, makeVNError(platform::vision::VNErrorInvalidImage)); });
    EXPECT_EQ(failure.diagnostics().route, "IM");
    EXPECT_EQ(backendsAndStates(failure.diagnostics()), std::vector<std::string>{"automatic E"});
    EXPECT_EQ(recognizer->callCount(), 0U);
}

TEST_F(BackendsOnlyRecognitionTest, TheNewerFormDescribesItsRequestAndTriesEveryBackend) {
    recognizer->setComputeStageDevices(test::stagesWithGPU());
    recognizer->enqueueError(makeVNError(platform::vision::VNErrorInternalError));
    recognizer->enqueueLines({"on the gpu"});
    modernRequest.recognitionLanguages = {Language("en-US"), Language("zh-Hant")};

    const auto observations = recognizeBackendsOnly(image, modernRequest, nullptr);

    ASSERT_EQ(observations.size(), 1U);
    // Call 0 was the failed automatic attempt, so call 1 is the gpu.
    EXPECT_EQ(recognizer->calls()[1].configuration.computeDevices.at(ComputeStage::main), ComputeDevice::gpu());
    EXPECT_THAT(loggedMessages().back(), StartsWith("OCR recovered using gpu"));

    // Both queued outcomes are used up by the first run, so this error answers the second one,
    // whose failure is needed to read the configuration text.
    recognizer->setFallbackOutcome(makeVNError(platform::vision::VNErrorInvalidArgument));
    const auto failure = failureOf([&] { recognizeBackendsOnly(image, modernRequest, nullptr); });
    // The newer request writes languages in its own form: "en-US" appears as "en" and "zh-Hant" as
    // "zh-TW".
    EXPECT_THAT(failure.diagnostics().configuration,
                StartsWith("Revision: revision3; level: accurate; languages: en,zh-TW; autoLanguage: false; "
                           "correction: true; customWordCount: 0\n"));
}

// The stop is checked before the first attempt begins, so there is neither a call nor a log entry.
TEST_F(BackendsOnlyRecognitionTest, TheNewerFormStopsBeforeAnAttemptOnceCancelled) {
    std::stop_source stop;
    stop.request_stop();
    EXPECT_THROW(recognizeBackendsOnly(image, modernRequest, nullptr, stop.get_token()), platform::CancellationError);
    EXPECT_EQ(recognizer->callCount(), 0U);
    EXPECT_TRUE(log.entries().empty());
}

// The stop arrives while the recognizer is working, and the recognizer still returns text. That
// text is dropped and the attempt is logged as failed by cancellation. A cancellation is no reason
// to try another backend, so the log holds one message and not three.
TEST_F(BackendsOnlyRecognitionTest, ACancellationAfterAnAttemptReturnedFailsThatAttempt) {
    std::stop_source stop;
    recognizer->enqueue(FakeRecognizer::Action([&stop](const FakeRecognizer::Call&, std::stop_token) {
        stop.request_stop();
        return FakeRecognizer::observations({"too late"});
    }));

    EXPECT_THROW(recognizeBackendsOnly(image, modernRequest, nullptr, stop.get_token()), platform::CancellationError);

    const auto messages = loggedMessages();
    ASSERT_EQ(messages.size(), 1U);
    EXPECT_THAT(messages[0], HasSubstr("phase=recognition, backend=automatic"));
    EXPECT_THAT(messages[0], HasSubstr("supportCode=04"));
    EXPECT_THAT(messages[0], HasSubstr("domain=" + platform::CancellationError().domain()));
}

}  // namespace
}  // namespace corvane::TextRecognitionRecovery
