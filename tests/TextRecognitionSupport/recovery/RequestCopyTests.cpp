/*
 * Checks what a copied text recognition request takes over from its source and what it leaves
 * behind, for both the legacy and the newer request type. The tests give a request distinctive
 * settings, copy it, and compare whole configurations after blanking the compute fields in the
 * expected one. A setting that the configuration reports but the copy loses therefore shows up as
 * a mismatch without an assertion of its own.
 */
#include "TextRecognitionSupport/recovery/RequestCopy.h"
#include "platform/foundation/CapabilityProfile.h"
#include "platform/vision/VNImageRequestHandler.h"
#include "tests/TextRecognitionSupport/recovery/RecoveryFixtures.h"

#include <gtest/gtest.h>

namespace corvane::TextRecognitionRecovery {
namespace {

using platform::CapabilityProfile;
using platform::ScopedCapabilityProfile;
using platform::vision::ComputeDevice;
using platform::vision::ComputeStage;
using platform::vision::Language;
using platform::vision::NormalizedRect;
using platform::vision::RecognitionLevel;
using platform::vision::RecognizeTextRequest;
using platform::vision::VNRecognizeTextRequest;

class RequestCopyTest : public test::RecoveryTest {
protected:
    // Sets both kinds of compute setting, the CPU-only flag and a device for the main stage, so
    // that a copy has something to drop.
    VNRecognizeTextRequest configuredLegacyRequest() {
        VNRecognizeTextRequest request(recognizer);
        request.revision = 2;
        request.recognitionLevel = RecognitionLevel::fast;
        request.recognitionLanguages = {"de-DE", "en-US"};
        request.customWords = {"Corvane", ""};
        request.usesLanguageCorrection = false;
        request.minimumTextHeight = 0.25F;
        request.regionOfInterest = {0.1, 0.2, 0.5, 0.6};
        request.preferBackgroundProcessing = true;
        request.automaticallyDetectsLanguage = true;
        request.usesCPUOnly = true;
        request.setComputeDevice(ComputeDevice::cpu(), ComputeStage::main);
        return request;
    }
};

TEST_F(RequestCopyTest, AnOlderCopyCarriesTheRecognitionSettingsButNoComputeSettingsOrResults) {
    int completions = 0;
    auto request = configuredLegacyRequest();
    // The source has to hold results before it is copied, or finding none on the copy would prove
    // nothing.
    platform::vision::VNImageRequestHandler(image).perform(request);
    ASSERT_TRUE(request.results().has_value());

    auto copy = copyLegacyRequest(request, [&completions](VNRecognizeTextRequest&, const platform::ErrorPtr&) {
        ++completions;
    });

    auto expected = request.configuration();
    expected.usesCPUOnly = false;
    expected.computeDevices.clear();
    EXPECT_EQ(copy.configuration(), expected);
    EXPECT_TRUE(copy.preferBackgroundProcessing);
    EXPECT_EQ(copy.recognizer(), request.recognizer());
    EXPECT_FALSE(copy.results().has_value());

    // The source ran before this handler existed, so a count of 1 can come only from running the
    // copy.
    platform::vision::VNImageRequestHandler(image).perform(copy);
    EXPECT_EQ(completions, 1) << "the copy runs the handler it was given";
}

TEST_F(RequestCopyTest, AutomaticLanguageDetectionIsCarriedFromVersion13On) {
    const auto request = configuredLegacyRequest();
    // The versions lie below, on and above the boundary. The source has detection switched on
    // throughout, so the false for 12 comes from the copying.
    for (const auto& [version, expected] : {std::pair{12, false}, std::pair{13, true}, std::pair{15, true}}) {
        ScopedCapabilityProfile profile(CapabilityProfile{version});
        EXPECT_EQ(copyLegacyRequest(request).automaticallyDetectsLanguage, expected) << "version " << version;
    }
}

TEST_F(RequestCopyTest, ANewerCopyCarriesTheRecognitionSettingsButNoComputeDevices) {
    RecognizeTextRequest request(recognizer);
    request.recognitionLevel = RecognitionLevel::fast;
    request.recognitionLanguages = {Language("fr-FR")};
    request.customWords = {"Corvane"};
    request.usesLanguageCorrection = false;
    request.minimumTextHeightFraction = 0.5F;
    request.regionOfInterest = NormalizedRect{0, 0, 0.5, 0.5};
    request.automaticallyDetectsLanguage = true;
    request.setComputeDevice(ComputeDevice::cpu(), ComputeStage::postProcessing);

    const auto copy = copyModernRequest(request);

    // Only the device chosen for post-processing is removed here; everything else must match.
    auto expected = request.configuration();
    expected.computeDevices.clear();
    EXPECT_EQ(copy.configuration(), expected);
    EXPECT_EQ(copy.revision(), request.revision());
    EXPECT_EQ(copy.recognizer(), request.recognizer());
}

}  // namespace
}  // namespace corvane::TextRecognitionRecovery
