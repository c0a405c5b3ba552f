#pragma once

#include "platform/foundation/Bundle.h"
#include "platform/vision/fake/FakeRecognizer.h"
#include "tests/support/ImageFixtures.h"
#include "tests/support/TemporaryFolder.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <vector>

namespace corvane::test {

// A recovery run with a scripted recognizer, whose records inspect a model-cache folder
// inside a temporary folder rather than the user's.
class RecoveryTest : public ::testing::Test {
protected:
    TemporaryFolder folder;
    ScopedEnvironment caches{"XDG_CACHE_HOME", (folder / "Caches").string()};
    platform::ScopedBundleOverride bundle{{"app.corvane.Corvane", "1.0"}};
    std::shared_ptr<platform::vision::FakeRecognizer> recognizer =
        std::make_shared<platform::vision::FakeRecognizer>();
    std::vector<std::uint8_t> image = encodedImage(64, 32, "png");
};

// Stages of a machine with a graphics processor: the main stage runs anywhere, the
// post-processing on the main processor only.
inline platform::vision::ComputeStageDevices stagesWithGPU() {
    using platform::vision::ComputeDevice;
    using platform::vision::ComputeStage;
    return {{ComputeStage::main, {ComputeDevice::gpu(), ComputeDevice::cpu(), ComputeDevice::neuralEngine()}},
            {ComputeStage::postProcessing, {ComputeDevice::cpu()}}};
}

}  // namespace corvane::test
