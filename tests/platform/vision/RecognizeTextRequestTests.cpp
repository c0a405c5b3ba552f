/*
 * Checks what a text recognition request passes to its recognizer and how it reports results and
 * failures. The fixture shares one FakeRecognizer with the request: a test queues a result or an
 * error there first, then calls perform, and may inspect the recorded calls. Vision failures must
 * arrive as VisionError, while cancellation and errors of other domains pass through unchanged.
 * Queries for supported languages and devices give empty results on failure instead of throwing.
 */
#include "platform/foundation/CancellationError.h"
#include "platform/vision/fake/FakeRecognizer.h"
#include "platform/vision/RecognizeTextRequest.h"
#include "platform/vision/VNError.h"
#include "platform/vision/VisionError.h"
#include "tests/support/ThrownError.h"

#include <gtest/gtest.h>

#include <memory>
#include <stop_token>
#include <string>
#include <vector>

namespace platform::vision {
namespace {

const std::vector<std::uint8_t> kImage{1, 2, 3};

class RecognizeTextRequestTest : public ::testing::Test {
protected:
    // Declared before request, which is initialised from it. The shared pointer lets a test go on
    // queueing results and reading calls after the request has been built.
    std::shared_ptr<FakeRecognizer> recognizer = std::make_shared<FakeRecognizer>();
    RecognizeTextRequest request{recognizer};
};

TEST_F(RecognizeTextRequestTest, PerformsWithItsSettingsAndReturnsTheObservations) {
    recognizer->enqueueLines({"hello", "world"});
    request.recognitionLanguages = {Language("fr-FR"), Language("en_US")};
    request.recognitionLevel = RecognitionLevel::fast;
    request.setComputeDevice(ComputeDevice::cpu(), ComputeStage::main);

    const auto observations = request.perform(kImage);

    ASSERT_EQ(observations.size(), 2U);
    EXPECT_EQ(observations[0].topCandidates(1).front().string, "hello");
    const auto configuration = recognizer->calls().front().configuration;
    // The test sets no revision, so 3 is the request's default.
    EXPECT_EQ(configuration.revision, 3);
    EXPECT_EQ(configuration.level, RecognitionLevel::fast);
    // Languages reach the recognizer as normalised identifiers in the order given, so "en_US"
    // arrives as "en-US".
    EXPECT_EQ(configuration.languages, (std::vector<std::string>{"fr-FR", "en-US"}));
    EXPECT_EQ(configuration.computeDevices.at(ComputeStage::main), ComputeDevice::cpu());
    EXPECT_EQ(description(request.revision()), "revision3");
}

struct ErrorCase {
    VNErrorCode code;
    VisionError::Case expected;
};

// The base fixture is already a ::testing::Test, so only the parameter interface is added.
class RecognizeTextRequestErrorTest : public RecognizeTextRequestTest,
                                      public ::testing::WithParamInterface<ErrorCase> {};

TEST_P(RecognizeTextRequestErrorTest, ReportsRecognitionFailuresAsItsTypedError) {
    recognizer->enqueueError(makeVNError(GetParam().code, "E5RT: model load failed"));
    try {
        (void)request.perform(kImage);
        // Without this, a perform that throws nothing would let the test pass.
        ADD_FAILURE() << "perform succeeded";
    } catch (const VisionError& error) {
        EXPECT_EQ(error.errorCase(), GetParam().expected);
        EXPECT_EQ(error.message(), "E5RT: model load failed");
    }
}

INSTANTIATE_TEST_SUITE_P(
    Codes, RecognizeTextRequestErrorTest,
    ::testing::Values(ErrorCase{VNErrorOperationFailed, VisionError::Case::operationFailed},
                      ErrorCase{VNErrorIOError, VisionError::Case::ioError},
                      ErrorCase{VNErrorInvalidImage, VisionError::Case::invalidImage},
                      ErrorCase{VNErrorUnsupportedComputeDevice, VisionError::Case::unsupportedComputeDevice},
                      ErrorCase{VNErrorUnknownError, VisionError::Case::unknown}));

TEST_F(RecognizeTextRequestTest, ACancelledTaskAndOtherDomainsPassUnchanged) {
    std::stop_source stop;
    recognizer->enqueue(FakeRecognizer::Action([&stop](const FakeRecognizer::Call&, std::stop_token token) {
        // The stop is requested from inside the recognizer's work, so this covers cancelling a
        // request already under way, not one cancelled before it starts.
        stop.request_stop();
        checkCancellation(token);
        // Not reached once the check above throws; it gives the lambda the result type an action
        // needs.
        return std::vector<RecognizedTextObservation>{};
    }));
    EXPECT_THROW((void)request.perform(kImage, stop.get_token()), CancellationError);

    // This error is outside the Vision domain, so it must keep its own domain and code and not be
    // turned into a VisionError.
    recognizer->enqueueError(makeError(std::string(NSCocoaErrorDomain), 260));
    const auto error = corvane::test::thrownError([&] { (void)request.perform(kImage); });
    ASSERT_TRUE(error) << "perform succeeded";
    EXPECT_EQ(error->domain(), NSCocoaErrorDomain);
    EXPECT_EQ(error->code(), 260);
}

TEST_F(RecognizeTextRequestTest, ListsLanguagesAndDevicesAndGivesNothingWhenTheRecognizerCannotTell) {
    recognizer->setSupportedLanguages({"en-US", "zh-Hant"});
    EXPECT_EQ(request.supportedRecognitionLanguages(), (std::vector<Language>{Language("en-US"), Language("zh-Hant")}));
    EXPECT_EQ(request.supportedComputeStageDevices().size(), 2U);

    // The errors are set only now, after the same request has given real answers, so the empty
    // lists below come from the failures.
    recognizer->setSupportedLanguagesError(makeVNError(VNErrorInternalError));
    recognizer->setComputeStageDevicesError(makeVNError(VNErrorInternalError));
    EXPECT_TRUE(request.supportedRecognitionLanguages().empty());
    EXPECT_TRUE(request.supportedComputeStageDevices().empty());
}

TEST_F(RecognizeTextRequestTest, APinnedDeviceTheRecognizerLacksFailsAsUnsupportedComputeDevice) {
    request.setComputeDevice(ComputeDevice::gpu(), ComputeStage::main);
    try {
        (void)request.perform(kImage);
        ADD_FAILURE() << "perform succeeded";
    } catch (const VisionError& error) {
        EXPECT_EQ(error.errorCase(), VisionError::Case::unsupportedComputeDevice);
    }
    // No recorded call means the device was checked before any recognition was started.
    EXPECT_EQ(recognizer->callCount(), 0U);
}

}  // namespace
}  // namespace platform::vision
