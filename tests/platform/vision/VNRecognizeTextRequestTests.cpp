/*
 * Drives text recognition requests through an image request handler against a fake recognizer. The
 * fixture gives a test its own fake and completion log, and its requests are wired to both. A test
 * scripts the fake first (queued lines or errors, revisions, devices), then performs the request,
 * then looks at three places: the calls the fake recorded, the results in the request, and the
 * count and error in the log. The last two tests skip the fixture and depend on the process-wide
 * default recognizer instead, so what that default is when they start matters to them.
 */
#include "platform/vision/fake/FakeRecognizer.h"
#include "platform/vision/VNError.h"
#include "platform/vision/VNImageRequestHandler.h"
#include "platform/vision/VNRecognizeTextRequest.h"
#include "tests/support/ThrownError.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace platform::vision {
namespace {

// Four bytes of a PNG signature, not a picture. That is enough because the fake just receives them
// and a test compares them.
const std::vector<std::uint8_t> kImage{0x89, 'P', 'N', 'G'};

// The last error is overwritten on each completion, so a success after a failure sets it back to
// null.
struct CompletionLog {
    int calls = 0;
    ErrorPtr lastError;
};

class VNRecognizeTextRequestTest : public ::testing::Test {
protected:
    std::shared_ptr<FakeRecognizer> recognizer = std::make_shared<FakeRecognizer>();
    std::shared_ptr<CompletionLog> completions = std::make_shared<CompletionLog>();

    VNRecognizeTextRequest makeRequest() {
        // The handler captures the shared pointer by value, so the log lives as long as any copy
        // of the handler, and copies of a request count into the same log.
        return VNRecognizeTextRequest(recognizer, [log = completions](VNRecognizeTextRequest&, const ErrorPtr& error) {
            ++log->calls;
            log->lastError = error;
        });
    }

    // Takes the request by reference, so the caller can still examine its results after the failed
    // attempt.
    static std::int64_t codeOfFailedPerform(VNRecognizeTextRequest& request) {
        return corvane::test::thrownCode(VNErrorDomain, [&] { VNImageRequestHandler(kImage).perform(request); });
    }
};

TEST_F(VNRecognizeTextRequestTest, StartsAtTheRecognizersNewestRevisionWithTheUsualDefaults) {
    // Set before the request is made: the revision is a plain field that already holds 2, the
    // larger of {1, 2}, when it is first read.
    recognizer->setSupportedRevisions({1, 2});
    const auto request = makeRequest();
    EXPECT_EQ(request.revision, 2);
    EXPECT_EQ(request.recognitionLevel, RecognitionLevel::accurate);
    EXPECT_TRUE(request.usesLanguageCorrection);
    EXPECT_FALSE(request.usesCPUOnly);
    EXPECT_FALSE(request.results().has_value());
    EXPECT_EQ(request.regionOfInterest, NormalizedRect::full());
}

TEST_F(VNRecognizeTextRequestTest, CopiesAreIndependentValues) {
    auto original = makeRequest();
    original.customWords = {"Corvane"};
    auto copy = original;
    copy.customWords.push_back("Tesseract");
    copy.recognitionLevel = RecognitionLevel::fast;
    copy.setComputeDevice(ComputeDevice::cpu(), ComputeStage::main);
    // Nothing was queued, yet performing succeeds and leaves the results with a value, which sets
    // the copy apart from the original.
    VNImageRequestHandler(kImage).perform(copy);

    EXPECT_EQ(original.customWords, std::vector<std::string>{"Corvane"});
    EXPECT_EQ(original.recognitionLevel, RecognitionLevel::accurate);
    EXPECT_FALSE(original.computeDevice(ComputeStage::main).has_value());
    EXPECT_FALSE(original.results().has_value());
    EXPECT_TRUE(copy.results().has_value());
}

TEST_F(VNRecognizeTextRequestTest, PerformingHandsTheSettingsAndImageToTheRecognizer) {
    recognizer->enqueueLines({"first line", "second line"});
    auto request = makeRequest();
    request.revision = 2;
    request.recognitionLanguages = {"de-DE", "en-US"};
    request.usesCPUOnly = true;
    request.setComputeDevice(ComputeDevice::cpu(), ComputeStage::postProcessing);

    VNImageRequestHandler(kImage).perform(request);

    // An assertion that stops the test, because taking the front of an empty call list would be
    // undefined.
    ASSERT_EQ(recognizer->callCount(), 1U);
    const auto call = recognizer->calls().front();
    EXPECT_EQ(call.imageData, kImage);
    EXPECT_EQ(call.configuration, request.configuration());
    // The comparison of whole configurations could still hold if a setting were left out of both,
    // so several fields are also checked by value.
    EXPECT_EQ(call.configuration.revision, 2);
    EXPECT_TRUE(call.configuration.usesCPUOnly);
    EXPECT_EQ(call.configuration.computeDevices.at(ComputeStage::postProcessing), ComputeDevice::cpu());
    ASSERT_TRUE(request.results().has_value());
    ASSERT_EQ(request.results()->size(), 2U);
    EXPECT_EQ(request.results()->at(1).topCandidates(1).front().string, "second line");
    EXPECT_EQ(completions->calls, 1);
    EXPECT_EQ(completions->lastError, nullptr);
}

TEST_F(VNRecognizeTextRequestTest, AFailureReachesTheCompletionHandlerAndThePerformerAndClearsResults) {
    recognizer->enqueueLines({"text"});
    // The queue is used up in order: the first perform gets the line, the second this error.
    recognizer->enqueueError(makeVNError(VNErrorInternalError, "espresso failed"));
    auto request = makeRequest();
    VNImageRequestHandler(kImage).perform(request);
    // Without results from the first perform, the later check that they are gone would prove
    // nothing.
    ASSERT_TRUE(request.results().has_value());

    EXPECT_EQ(codeOfFailedPerform(request), VNErrorInternalError);
    EXPECT_FALSE(request.results().has_value());
    // One call for the success, with a null error, and one for the failure.
    EXPECT_EQ(completions->calls, 2);
    ASSERT_NE(completions->lastError, nullptr);
    EXPECT_EQ(completions->lastError->code(), VNErrorInternalError);
    EXPECT_EQ(completions->lastError->localizedDescription(), "espresso failed");
}

TEST_F(VNRecognizeTextRequestTest, RefusesWhatTheRecognizerCannotRunWithoutCallingIt) {
    auto unsupportedRevision = makeRequest();
    unsupportedRevision.revision = 7;
    EXPECT_EQ(codeOfFailedPerform(unsupportedRevision), VNErrorUnsupportedRevision);

    // The default fake is CPU-only, like the Tesseract back end.
    auto pinnedToGPU = makeRequest();
    pinnedToGPU.setComputeDevice(ComputeDevice::gpu(), ComputeStage::main);
    EXPECT_EQ(codeOfFailedPerform(pinnedToGPU), VNErrorUnsupportedComputeDevice);

    // Leaves the main stage alone in the map. The CPU stays a valid device, so the refusal below
    // can come from nothing but the absent stage.
    recognizer->setComputeStageDevices({{ComputeStage::main, {ComputeDevice::cpu()}}});
    auto missingStage = makeRequest();
    missingStage.setComputeDevice(ComputeDevice::cpu(), ComputeStage::postProcessing);
    EXPECT_EQ(codeOfFailedPerform(missingStage), VNErrorUnsupportedComputeStage);

    EXPECT_EQ(recognizer->callCount(), 0U);
    // Three refusals, no call to the recognizer, but three completions: a request turned down
    // beforehand still reports to its handler.
    EXPECT_EQ(completions->calls, 3);
}

TEST_F(VNRecognizeTextRequestTest, UnpinningAStageLetsTheRecognizerChooseAgain) {
    auto request = makeRequest();
    request.setComputeDevice(ComputeDevice::gpu(), ComputeStage::main);
    // An empty optional removes the entry for the stage. Had the GPU pin stayed, the default fake
    // would make this perform throw.
    request.setComputeDevice(std::nullopt, ComputeStage::main);
    VNImageRequestHandler(kImage).perform(request);
    EXPECT_TRUE(recognizer->calls().front().configuration.computeDevices.empty());
}

TEST_F(VNRecognizeTextRequestTest, AsksTheRecognizerForLanguagesOfItsRevisionAndLevel) {
    recognizer->setSupportedLanguages({"en-US", "fr-FR"});
    recognizer->setSupportedLanguages(2, RecognitionLevel::fast, {"en-US"});
    auto request = makeRequest();
    // The request is still at the accurate level, so the narrower list for revision 2 and fast
    // does not apply. Once both fields are changed, the same request gives {"en-US"}: the answer
    // follows the current fields.
    EXPECT_EQ(request.supportedRecognitionLanguages(), (std::vector<std::string>{"en-US", "fr-FR"}));
    request.revision = 2;
    request.recognitionLevel = RecognitionLevel::fast;
    EXPECT_EQ(request.supportedRecognitionLanguages(), std::vector<std::string>{"en-US"});

    recognizer->setSupportedLanguagesError(makeVNError(VNErrorInternalError));
    EXPECT_THROW((void)request.supportedRecognitionLanguages(), Error);
    recognizer->setComputeStageDevicesError(makeVNError(VNErrorInternalError));
    EXPECT_THROW((void)request.supportedComputeStageDevices(), Error);
}

// Needs a process in which no default recognizer is set at this point. Listing revisions then
// gives an empty list, while listing languages and performing throw.
TEST(DefaultRecognizer, ARequestMadeBeforeTheApplicationSetsOneFailsInTheOrdinaryWay) {
    VNRecognizeTextRequest request;
    EXPECT_TRUE(request.supportedRevisions().empty());
    const auto error = corvane::test::thrownError([&] { (void)request.supportedRecognitionLanguages(); });
    ASSERT_TRUE(error) << "languages were listed";
    EXPECT_EQ(error->domain(), VNErrorDomain);
    EXPECT_EQ(error->code(), VNErrorUnsupportedRequest);
    EXPECT_THROW(VNImageRequestHandler(kImage).perform(request), Error);
}

TEST(DefaultRecognizer, RequestsMadeWithoutOneUseTheProcessDefault) {
    auto recognizer = std::make_shared<FakeRecognizer>();
    recognizer->enqueueLines({"from the default"});
    {
        // The request has to be made and performed while this object lives, since the fake stops
        // being the default when the block ends.
        ScopedDefaultRecognizer scoped(recognizer);
        VNRecognizeTextRequest request;
        VNImageRequestHandler(kImage).perform(request);
        EXPECT_EQ(request.results()->front().candidates.front().string, "from the default");
    }
    EXPECT_NE(defaultRecognizer(), recognizer);
}

}  // namespace
}  // namespace platform::vision
