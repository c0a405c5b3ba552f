#pragma once

#include <string_view>

namespace platform::vision {

// A stage of a recognition request that a compute device can be pinned to: the main
// (inference) stage and the post-processing that turns its output into observations.
enum class ComputeStage {
    main,
    postProcessing,
};

// The stage's name: "main" or "postProcessing".
std::string_view description(ComputeStage stage);

}  // namespace platform::vision
