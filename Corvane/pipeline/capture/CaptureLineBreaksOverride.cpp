/*
 * Holds the one shared line-break choice, empty until a capture sets it.
 */
#include "Corvane/pipeline/capture/CaptureLineBreaksOverride.h"

namespace corvane::pipeline {

std::optional<bool> captureLineBreaksOverride;

}  // namespace corvane::pipeline
