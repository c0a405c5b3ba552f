#pragma once

#include "platform/vision/ComputeStage.h"

#include <map>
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

}  // namespace platform::vision
