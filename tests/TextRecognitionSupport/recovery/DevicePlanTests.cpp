/*
 * Feeds stage-to-device maps and a backend to devicePlan and compares the returned plan with the
 * expected one. Each table row first opens an attempt in a RecognitionTrace, because devicePlan
 * writes the supported devices, the selected devices and any skip reason into the trace's latest
 * attempt. The row then repeats the call with a null trace to show that recording has no influence
 * on the decision. A separate test covers a trace in which no attempt has been opened.
 */
#include "TextRecognitionSupport/recovery/DevicePlan.h"
#include "TextRecognitionSupport/recovery/RecognitionTrace.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>

namespace corvane::TextRecognitionRecovery {
namespace {

using platform::vision::ComputeDevice;
using platform::vision::ComputeStage;
using platform::vision::ComputeStageDevices;

const ComputeDevice kCPU = ComputeDevice::cpu();
// The expected texts print both this device and kSecondGPU as "gpu", so the text alone cannot show
// which of the two was picked; the plan itself has to be compared.
const ComputeDevice kGPU = ComputeDevice::gpu("Integrated");
const ComputeDevice kSecondGPU = ComputeDevice::gpu("Discrete");
const ComputeDevice kNeuralEngine = ComputeDevice::neuralEngine();
// A device of this kind is listed as "unknown" in the supported text; its own name does not appear
// there.
const ComputeDevice kOther{ComputeDevice::Kind::other, "DSP"};

// In the table, plan and skipReason exclude each other: a row with no plan has a reason and the
// selected text "none", and a row with a plan has no reason. The name becomes part of the test
// name, so it must be unique and hold only letters, digits or underscores.
struct PlanCase {
    std::string name;
    ComputeStageDevices supported;
    Backend backend;
    std::optional<DevicePlan> plan;
    std::string supportedText;
    std::string selectedText;
    std::optional<std::string> skipReason;
};

// GoogleTest prints the parameter with this when a row fails; without it the message would show
// the raw bytes of the struct.
std::ostream& operator<<(std::ostream& out, const PlanCase& row) { return out << row.name; }

class DevicePlanTest : public ::testing::TestWithParam<PlanCase> {};

TEST_P(DevicePlanTest, ChoosesDevicesOrSaysWhyTheBackendCannotRun) {
    const auto& row = GetParam();
    RecognitionTrace trace("T", "Configuration: test", std::nullopt);
    // The attempt must be open before devicePlan runs, since the checks below read
    // attempts.back(), which is undefined on an empty list.
    trace.beginAttempt(row.backend);

    EXPECT_EQ(devicePlan(row.supported, row.backend, &trace), row.plan);
    const auto& attempt = trace.attempts.back();
    EXPECT_EQ(attempt.supportedDevices, row.supportedText);
    EXPECT_EQ(attempt.selectedDevices, row.selectedText);
    EXPECT_EQ(attempt.skipReason, row.skipReason);
    // Even the rows that return no plan leave this flag false: failing to find devices for one
    // backend records a reason and nothing more.
    EXPECT_FALSE(attempt.skipsModel);

    // Without a trace the decision is the same.
    EXPECT_EQ(devicePlan(row.supported, row.backend, nullptr), row.plan);
}

// With main on [gpu,cpu] and postProcessing on [cpu], the gpu backend gives gpu to main and falls
// back to cpu for the other stage. If all stages offer just the cpu, it refuses, as the run would
// repeat the CPU attempt. A stage with neither a gpu nor a cpu gets its own reason, which wins
// even when no stage has a gpu. Names are sorted for the text and duplicates stay, as in
// [cpu,gpu,gpu], while the choice among GPUs follows the order given.
INSTANTIATE_TEST_SUITE_P(
    Cases, DevicePlanTest,
    ::testing::Values(
        PlanCase{"GpuWhereEveryStageHasOnlyTheCpu",
                 {{ComputeStage::main, {kCPU}}, {ComputeStage::postProcessing, {kCPU}}},
                 Backend::gpu,
                 std::nullopt,
                 "main: [cpu]; postProcessing: [cpu]",
                 "none",
                 "No stage supports GPU; avoid duplicating the CPU attempt"},
        PlanCase{"GpuPinsTheGpuStageAndTheOthersToTheCpu",
                 {{ComputeStage::main, {kGPU, kCPU}}, {ComputeStage::postProcessing, {kCPU}}},
                 Backend::gpu,
                 DevicePlan{{ComputeStage::main, kGPU}, {ComputeStage::postProcessing, kCPU}},
                 "main: [cpu,gpu]; postProcessing: [cpu]",
                 "main: gpu; postProcessing: cpu",
                 std::nullopt},
        PlanCase{"CpuPinsEveryStageToTheCpu",
                 {{ComputeStage::main, {kGPU, kCPU}}, {ComputeStage::postProcessing, {kCPU}}},
                 Backend::cpu,
                 DevicePlan{{ComputeStage::main, kCPU}, {ComputeStage::postProcessing, kCPU}},
                 "main: [cpu,gpu]; postProcessing: [cpu]",
                 "main: cpu; postProcessing: cpu",
                 std::nullopt},
        PlanCase{"GpuOnAStageWithOnlyTheNeuralEngine",
                 {{ComputeStage::main, {kNeuralEngine}}},
                 Backend::gpu,
                 std::nullopt,
                 "main: [neuralEngine]",
                 "none",
                 "No compatible gpu fallback device for stage main"},
        PlanCase{"CpuOnAStageWithOnlyTheNeuralEngine",
                 {{ComputeStage::main, {kCPU}}, {ComputeStage::postProcessing, {kNeuralEngine}}},
                 Backend::cpu,
                 std::nullopt,
                 "main: [cpu]; postProcessing: [neuralEngine]",
                 "none",
                 "No compatible cpu fallback device for stage postProcessing"},
        PlanCase{"TheFirstOfTwoGpusIsChosen",
                 {{ComputeStage::main, {kCPU, kSecondGPU, kGPU}}},
                 Backend::gpu,
                 DevicePlan{{ComputeStage::main, kSecondGPU}},
                 "main: [cpu,gpu,gpu]",
                 "main: gpu",
                 std::nullopt},
        PlanCase{"DeviceNamesAreSortedAndOtherDevicesAreUnknown",
                 {{ComputeStage::main, {kGPU, kOther, kCPU, kNeuralEngine}}},
                 Backend::cpu,
                 DevicePlan{{ComputeStage::main, kCPU}},
                 "main: [cpu,gpu,neuralEngine,unknown]",
                 "main: cpu",
                 std::nullopt},
        PlanCase{"NoStagesReported", {}, Backend::cpu, std::nullopt, "", "none", "No compute stages reported"}),
    [](const auto& testInfo) { return testInfo.param.name; });

// devicePlan must cope with a trace that has no attempt to write to: it still refuses an empty
// stage map and accepts a cpu stage, and it must not add an attempt of its own.
TEST(DevicePlanWithoutAttempts, DecidesWithoutWritingAnything) {
    RecognitionTrace trace("T", "Configuration: test", std::nullopt);
    EXPECT_FALSE(devicePlan({}, Backend::gpu, &trace).has_value());
    EXPECT_TRUE(devicePlan({{ComputeStage::main, {kCPU}}}, Backend::cpu, &trace).has_value());
    EXPECT_TRUE(trace.attempts.empty());
}

}  // namespace
}  // namespace corvane::TextRecognitionRecovery
