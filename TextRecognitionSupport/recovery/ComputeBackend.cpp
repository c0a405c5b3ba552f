/*
 * Applies a backend choice to a request copy and returns whether the copy can run with it; on
 * false the caller skips the backend. Automatic leaves the copy untouched. Otherwise stages are
 * pinned to the devices of a plan, or, for the older request below version 14, a CPU-only switch
 * is set.
 */
#include "TextRecognitionSupport/recovery/ComputeBackend.h"

#include "TextRecognitionSupport/recovery/DevicePlan.h"
#include "TextRecognitionSupport/recovery/RecognitionTrace.h"
#include "platform/foundation/CapabilityProfile.h"

namespace corvane::TextRecognitionRecovery {
namespace {

template <class Request>
bool pinStages(Request& copy, Backend backend, RecognitionTrace* trace) {
    // The plan is complete before the first device is set, so a false return leaves the copy
    // unchanged.
    const auto plan = devicePlan(copy.supportedComputeStageDevices(), backend, trace);
    if (!plan) return false;
    for (const auto& [stage, device] : *plan) copy.setComputeDevice(device, stage);
    return true;
}

// The version-12 and 13 interfaces only have a CPU-only switch.
bool applyCPUOnlySwitch(platform::vision::VNRecognizeTextRequest& copy, Backend backend, RecognitionTrace* trace) {
    // This switch cannot ask for a graphics processor, so gpu is refused.
    if (backend != Backend::cpu) return false;
    copy.usesCPUOnly = true;
    if (trace != nullptr && !trace->attempts.empty()) trace->attempts.back().selectedDevices = "cpu (macOS 12\u201313)";
    return true;
}

}  // namespace

bool applyBackend(platform::vision::VNRecognizeTextRequest& copy, Backend backend, RecognitionTrace* trace) {
    if (backend == Backend::automatic) return true;
    if (!platform::CapabilityProfile::current().isAtLeast(14)) return applyCPUOnlySwitch(copy, backend, trace);
    return pinStages(copy, backend, trace);
}

bool applyBackend(platform::vision::RecognizeTextRequest& copy, Backend backend, RecognitionTrace* trace) {
    if (backend == Backend::automatic) return true;
    return pinStages(copy, backend, trace);
}

}  // namespace corvane::TextRecognitionRecovery
