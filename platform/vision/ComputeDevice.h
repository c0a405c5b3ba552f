#pragma once

#include "platform/vision/ComputeStage.h"

#include <map>
#include <optional>
#include <string>
#include <vector>

namespace platform::vision {

// A device that can run a stage of a recognition request: the main processor, a graphics
// processor or a neural engine. Two graphics processors differ by name, so a list can
// hold several and a choice among them can be checked.
struct ComputeDevice {
    enum class Kind { cpu, gpu, neuralEngine, other };

    Kind kind = Kind::cpu;
    std::string name;

    static ComputeDevice cpu() { return {Kind::cpu, "CPU"}; }
    static ComputeDevice gpu(std::string name = "GPU") { return {Kind::gpu, std::move(name)}; }
    static ComputeDevice neuralEngine() { return {Kind::neuralEngine, "Neural Engine"}; }

    bool operator==(const ComputeDevice&) const = default;
};

// For each compute stage of a request, the devices that can run it, in the back end's
// order of preference.
using ComputeStageDevices = std::map<ComputeStage, std::vector<ComputeDevice>>;

// The devices a request's stages are pinned to; a stage without an entry is left to the
// back end.
using ComputeDevicePins = std::map<ComputeStage, ComputeDevice>;

// Pins `stage` to `device`, or unpins it when `device` is absent.
inline void pinComputeDevice(ComputeDevicePins& pins, const std::optional<ComputeDevice>& device, ComputeStage stage) {
    if (device) {
        pins[stage] = *device;
    } else {
        pins.erase(stage);
    }
}

inline std::optional<ComputeDevice> pinnedComputeDevice(const ComputeDevicePins& pins, ComputeStage stage) {
    const auto found = pins.find(stage);
    if (found == pins.end()) return std::nullopt;
    return found->second;
}

}  // namespace platform::vision
