/*
 * Chooses a compute device for each stage of a request and records the choice as evidence in the
 * trace. devicePlan writes the supported devices and a provisional selection first, then goes
 * through the stages, and either replaces that selection with the finished plan or leaves through
 * skip with a reason. The plan is all or nothing, so one stage without a usable device discards
 * the choices made before it. A null or empty trace loses only the texts, not the decision.
 */
#include "TextRecognitionSupport/recovery/DevicePlan.h"

#include "TextRecognitionSupport/recovery/RecognitionTrace.h"

#include <algorithm>
#include <vector>

namespace corvane::TextRecognitionRecovery {
namespace {

using platform::vision::ComputeDevice;

std::string joinedSorted(std::vector<std::string> parts, std::string_view separator) {
    std::sort(parts.begin(), parts.end());
    std::string text;
    for (std::size_t index = 0; index < parts.size(); ++index) {
        if (index > 0) text += separator;
        text += parts[index];
    }
    return text;
}

std::optional<ComputeDevice> firstOfKind(const std::vector<ComputeDevice>& devices, ComputeDevice::Kind kind) {
    const auto isOfKind = [kind](const ComputeDevice& device) { return device.kind == kind; };
    const auto found = std::find_if(devices.begin(), devices.end(), isOfKind);
    if (found == devices.end()) return std::nullopt;
    return *found;
}

RecognitionDiagnostics::Attempt* lastAttempt(RecognitionTrace* trace) {
    if (trace == nullptr || trace->attempts.empty()) return nullptr;
    return &trace->attempts.back();
}

// Returns the empty value itself, so a caller can record the reason and leave with one return
// statement.
std::nullopt_t skip(RecognitionDiagnostics::Attempt* attempt, std::string reason) {
    if (attempt != nullptr) attempt->skipReason = std::move(reason);
    return std::nullopt;
}

}  // namespace

std::string_view deviceName(const ComputeDevice& device) {
    switch (device.kind) {
        case ComputeDevice::Kind::cpu: return "cpu";
        case ComputeDevice::Kind::gpu: return "gpu";
        case ComputeDevice::Kind::neuralEngine: return "neuralEngine";
        case ComputeDevice::Kind::other: return "unknown";
    }
    return "unknown";
}

std::string supportedDevicesText(const platform::vision::ComputeStageDevices& devices) {
    std::vector<std::string> entries;
    for (const auto& [stage, list] : devices) {
        std::vector<std::string> names;
        for (const auto& device : list) names.emplace_back(deviceName(device));
        entries.push_back(std::string(description(stage)) + ": [" + joinedSorted(std::move(names), ",") + "]");
    }
    return joinedSorted(std::move(entries), "; ");
}

std::string selectedDevicesText(const DevicePlan& plan) {
    std::vector<std::string> entries;
    for (const auto& [stage, device] : plan) {
        entries.push_back(std::string(description(stage)) + ": " + std::string(deviceName(device)));
    }
    return joinedSorted(std::move(entries), "; ");
}

std::optional<DevicePlan> devicePlan(const platform::vision::ComputeStageDevices& supported, Backend backend,
                                     RecognitionTrace* trace) {
    auto* attempt = lastAttempt(trace);
    if (attempt != nullptr) {
        attempt->supportedDevices = supportedDevicesText(supported);
        // Stays in place on every early return below, so a skipped attempt shows "none" rather
        // than a half-built plan.
        attempt->selectedDevices = "none";
    }
    if (supported.empty()) return skip(attempt, "No compute stages reported");

    DevicePlan plan;
    bool usesGPU = false;
    for (const auto& [stage, devices] : supported) {
        std::optional<ComputeDevice> chosen;
        if (backend == Backend::gpu) {
            chosen = firstOfKind(devices, ComputeDevice::Kind::gpu);
            // Has to be noted before the fallback to cpu, which would otherwise count as a GPU
            // stage.
            usesGPU = usesGPU || chosen.has_value();
            if (!chosen) chosen = firstOfKind(devices, ComputeDevice::Kind::cpu);
        } else if (backend == Backend::cpu) {
            chosen = firstOfKind(devices, ComputeDevice::Kind::cpu);
        }
        // A backend other than gpu or cpu also ends here at its first stage, since neither branch
        // has chosen anything.
        if (!chosen) {
            return skip(attempt, "No compatible " + std::string(rawValue(backend)) + " fallback device for stage " +
                                     std::string(description(stage)));
        }
        plan.emplace(stage, *chosen);
    }
    // With main: [cpu] and postProcessing: [cpu], both stages fall back to cpu and usesGPU stays
    // false, so the complete plan is dropped here. One stage with a gpu is enough to keep it.
    if (backend == Backend::gpu && !usesGPU) {
        return skip(attempt, "No stage supports GPU; avoid duplicating the CPU attempt");
    }
    if (attempt != nullptr) attempt->selectedDevices = selectedDevicesText(plan);
    return plan;
}

}  // namespace corvane::TextRecognitionRecovery
