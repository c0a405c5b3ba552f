/*
 * Gives a compute stage its name as text; a value outside the enumerators gives "unknown".
 */
#include "platform/vision/ComputeStage.h"

namespace platform::vision {

std::string_view description(ComputeStage stage) {
    switch (stage) {
        case ComputeStage::main: return "main";
        case ComputeStage::postProcessing: return "postProcessing";
    }
    return "unknown";
}

}  // namespace platform::vision
