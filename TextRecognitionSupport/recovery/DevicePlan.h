#pragma once

#include "TextRecognitionSupport/recovery/Backend.h"
#include "platform/vision/ComputeDevice.h"

#include <map>
#include <optional>
#include <string>
#include <string_view>

namespace corvane {
class RecognitionTrace;
}

namespace corvane::TextRecognitionRecovery {

// The device chosen for each compute stage of a request.
using DevicePlan = std::map<platform::vision::ComputeStage, platform::vision::ComputeDevice>;

// "cpu", "gpu", "neuralEngine", or "unknown" for any other device.
std::string_view deviceName(const platform::vision::ComputeDevice& device);

// "main: [cpu,gpu]; postProcessing: [cpu]": per stage its device names, sorted, and the
// entries sorted, so the text does not depend on the order the platform lists them in.
std::string supportedDevicesText(const platform::vision::ComputeStageDevices& devices);

// "main: gpu; postProcessing: cpu", entries sorted.
std::string selectedDevicesText(const DevicePlan& plan);

// The plan that runs a request on the `gpu` or `cpu` backend: every stage pinned to the
// first graphics processor it lists (`gpu`; stages without one to the main processor) or
// to the main processor (`cpu`). The Neural Engine is never chosen. Nothing when the
// backend cannot run here: no stages, a stage without a usable device, or `gpu` where no
// stage has a graphics processor (that run would repeat the `cpu` attempt). The device
// texts, and the reason for a skip, go into the trace's last attempt when there is one.
std::optional<DevicePlan> devicePlan(const platform::vision::ComputeStageDevices& supported, Backend backend,
                                     RecognitionTrace* trace);

}  // namespace corvane::TextRecognitionRecovery
