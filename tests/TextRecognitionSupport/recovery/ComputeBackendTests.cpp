/*
 * Checks how a chosen backend is applied to a copy of a request. applyBackend pins devices on the
 * copy, writes what it found and chose into the trace's current attempt, and returns whether the
 * attempt should run. Each test therefore copies the request and begins an attempt before it
 * applies the backend, then compares the copy and the attempt's texts. The capability profile
 * decides between pinning devices per stage and the older cpu-only switch.
 */
#include "TextRecognitionSupport/recovery/ComputeBackend.h"
#include "TextRecognitionSupport/recovery/RecognitionTrace.h"
#include "TextRecognitionSupport/recovery/RequestCopy.h"
#include "platform/foundation/CapabilityProfile.h"
#include "platform/vision/VNError.h"
#include "tests/TextRecognitionSupport/recovery/RecoveryFixtures.h"

#include <gtest/gtest.h>

namespace corvane::TextRecognitionRecovery {
namespace {

using platform::CapabilityProfile;
using platform::ScopedCapabilityProfile;
using platform::vision::ComputeDevice;
using platform::vision::ComputeStage;
using platform::vision::RecognizeTextRequest;
using platform::vision::VNRecognizeTextRequest;

class ComputeBackendTest : public test::RecoveryTest {
protected:
    RecognitionTrace trace{"T", "Configuration: test", std::nullopt};
    VNRecognizeTextRequest request{recognizer};

    // The returned reference points into the trace's own list, so the tests finish reading one
    // attempt before they begin the next.
    const RecognitionDiagnostics::Attempt& begin(Backend backend) {
        trace.beginAttempt(backend);
        return trace.attempts.back();
    }
};

TEST_F(ComputeBackendTest, AutomaticLeavesTheCopyAndItsDeviceTextsAlone) {
    // The two versions lie on either side of 14, where device choice per stage begins; automatic
    // must touch neither mechanism.
    for (int version : {12, 15}) {
        ScopedCapabilityProfile profile(CapabilityProfile{version});
        auto copy = copyLegacyRequest(request);
        const auto& attempt = begin(Backend::automatic);
        EXPECT_TRUE(applyBackend(copy, Backend::automatic, &trace));
        EXPECT_EQ(copy.configuration(), request.configuration());
        EXPECT_EQ(attempt.supportedDevices, "not queried");
        EXPECT_EQ(attempt.selectedDevices, "automatic selection");
    }
}

// The default recognizer offers only the cpu for both stages. Forcing the gpu would then run the
// same work as the cpu attempt, so it is refused with a reason and the copy stays unpinned.
TEST_F(ComputeBackendTest, OnACpuOnlyRecognizerGpuIsSkippedAndCpuPinsEveryStage) {
    auto gpuCopy = copyLegacyRequest(request);
    const auto& gpuAttempt = begin(Backend::gpu);
    EXPECT_FALSE(applyBackend(gpuCopy, Backend::gpu, &trace));
    EXPECT_EQ(gpuAttempt.skipReason, "No stage supports GPU; avoid duplicating the CPU attempt");
    EXPECT_EQ(gpuAttempt.supportedDevices, "main: [cpu]; postProcessing: [cpu]");
    EXPECT_EQ(gpuAttempt.selectedDevices, "none");
    EXPECT_FALSE(gpuCopy.computeDevice(ComputeStage::main).has_value());

    auto cpuCopy = copyLegacyRequest(request);
    const auto& cpuAttempt = begin(Backend::cpu);
    EXPECT_TRUE(applyBackend(cpuCopy, Backend::cpu, &trace));
    EXPECT_EQ(cpuAttempt.selectedDevices, "main: cpu; postProcessing: cpu");
    EXPECT_EQ(cpuCopy.computeDevice(ComputeStage::main), ComputeDevice::cpu());
    EXPECT_EQ(cpuCopy.computeDevice(ComputeStage::postProcessing), ComputeDevice::cpu());
    // Where stages can be pinned, the older switch stays off.
    EXPECT_FALSE(cpuCopy.usesCPUOnly);
    EXPECT_FALSE(request.computeDevice(ComputeStage::main).has_value()) << "the caller's request changed";
}

// The older request passes a failed device query on to its caller; the newer one treats the same
// failure as having no stages.
TEST_F(ComputeBackendTest, AFailedDeviceQueryOfTheOlderRequestIsThrown) {
    recognizer->setComputeStageDevicesError(platform::vision::makeVNError(platform::vision::VNErrorInternalError));
    auto copy = copyLegacyRequest(request);
    begin(Backend::gpu);
    EXPECT_THROW(applyBackend(copy, Backend::gpu, &trace), platform::Error);
}

TEST_F(ComputeBackendTest, BeforeVersion14OnlyTheCpuOnlySwitchExists) {
    ScopedCapabilityProfile profile(CapabilityProfile{13});
    // A device query would now fail, so the expectations below also show that none is made before
    // version 14.
    recognizer->setComputeStageDevicesError(platform::vision::makeVNError(platform::vision::VNErrorInternalError));

    auto cpuCopy = copyLegacyRequest(request);
    const auto& cpuAttempt = begin(Backend::cpu);
    EXPECT_TRUE(applyBackend(cpuCopy, Backend::cpu, &trace));
    EXPECT_TRUE(cpuCopy.usesCPUOnly);
    EXPECT_EQ(cpuAttempt.selectedDevices, "cpu (macOS 12\u201313)");
    EXPECT_EQ(cpuAttempt.supportedDevices, "not queried");

    auto gpuCopy = copyLegacyRequest(request);
    const auto& gpuAttempt = begin(Backend::gpu);
    // Refused without a skip reason, unlike the gpu on a cpu-only recognizer: here there is no
    // means of forcing it, and the device text stays at its automatic wording.
    EXPECT_FALSE(applyBackend(gpuCopy, Backend::gpu, &trace));
    EXPECT_FALSE(gpuAttempt.skipReason.has_value());
    EXPECT_EQ(gpuAttempt.selectedDevices, "automatic selection");
    EXPECT_FALSE(gpuCopy.usesCPUOnly);
}

TEST_F(ComputeBackendTest, TheNewerRequestIsPinnedByThePlanOrSkipped) {
    // One stage with a gpu is enough for the gpu attempt to run: main is pinned to it, and
    // postProcessing, which lists only the cpu, is pinned to that.
    recognizer->setComputeStageDevices(test::stagesWithGPU());
    RecognizeTextRequest modern(recognizer);
    auto copy = copyModernRequest(modern);
    const auto& attempt = begin(Backend::gpu);
    EXPECT_TRUE(applyBackend(copy, Backend::gpu, &trace));
    EXPECT_EQ(copy.computeDevice(ComputeStage::main), ComputeDevice::gpu());
    EXPECT_EQ(copy.computeDevice(ComputeStage::postProcessing), ComputeDevice::cpu());
    EXPECT_EQ(attempt.supportedDevices, "main: [cpu,gpu,neuralEngine]; postProcessing: [cpu]");
    // The pins went to the copy alone, so the caller's request can serve the next attempt
    // unchanged.
    EXPECT_FALSE(modern.computeDevice(ComputeStage::main).has_value());

    // The newer request reports no stages when it cannot list them.
    recognizer->setComputeStageDevicesError(platform::vision::makeVNError(platform::vision::VNErrorInternalError));
    auto skipped = copyModernRequest(modern);
    const auto& skippedAttempt = begin(Backend::cpu);
    // Without any stage there is nothing to pin, so even the cpu is skipped.
    EXPECT_FALSE(applyBackend(skipped, Backend::cpu, &trace));
    EXPECT_EQ(skippedAttempt.skipReason, "No compute stages reported");
}

}  // namespace
}  // namespace corvane::TextRecognitionRecovery
